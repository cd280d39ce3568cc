# pl_whole_archive(<library>): defines pl::<library>, which links the static
# <library> as a whole archive, so that the reflection and asset-loader
# registrations in every one of its files are kept.
function(pl_whole_archive lib)
  add_library(pl_${lib} INTERFACE)
  target_link_libraries(pl_${lib} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  add_library(pl::${lib} ALIAS pl_${lib})
endfunction()
