set(sources
  DragCamera2D.cpp
  DragObject.cpp
  EventSystemUtility.cpp
  OnMouseDownDetector.cpp
  PanZoom.cpp
  TouchScript.cpp
)
