list(APPEND ZIVOZO_GUI_SOURCES
  text/frmscldata1.cpp
  text/frmloadstu.cpp
)
