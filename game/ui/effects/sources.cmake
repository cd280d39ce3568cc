set(sources
  EffectsUtil.cpp
)
