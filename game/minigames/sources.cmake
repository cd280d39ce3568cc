set(sources
  MiniGameHandler.cpp
)
