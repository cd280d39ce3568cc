set(sources
  EnumClass.cpp
  LevelData.cpp
  ReadingComfort.cpp
  StoryEvents.cpp
  TypeName.cpp
)
