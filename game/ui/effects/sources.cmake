set(sources
  AnimateMe.cpp
  DebugOverlaySwitch.cpp
  EffectsUtil.cpp
  HUDFPS.cpp
  OnScreenErrorFlash.cpp
  ScaleAnimation.cpp
)
