set(sources
  GameManager.cpp
  LevelManager.cpp
)
