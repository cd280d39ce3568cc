set(sources
  GameManager.cpp
  LevelManager.cpp
  StoryEvents.cpp
  TypeName.cpp
)
