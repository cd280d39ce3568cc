set(sources
  AudioManager.cpp
  AudioPlayer.cpp
  BackGroundMusic.cpp
  HapticTouchManager.cpp
  LoopSFXController.cpp
  SettingController.cpp
)
