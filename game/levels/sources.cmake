set(sources
  EnumClass.cpp
  LevelData.cpp
  SampleLevel.cpp
)
