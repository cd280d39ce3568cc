set(sources
  GameAnalyticsController.cpp
)
