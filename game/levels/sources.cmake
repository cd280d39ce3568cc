set(sources
  EnumClass.cpp
  LevelData.cpp
)
