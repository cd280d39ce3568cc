set(sources
  TypeName.cpp
)
