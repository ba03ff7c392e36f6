# The Excel column mapping window.
list(APPEND ZIVOZO_GUI_SOURCES
  excel/frmscldata.cpp
)
