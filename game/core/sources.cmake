set(sources
  GameManager.cpp
  LevelManager.cpp
  TypeName.cpp
)
