set(sources
  TouchScript.cpp
)
