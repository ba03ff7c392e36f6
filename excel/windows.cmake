# The Excel column mapping window and the Excel conversion window.
list(APPEND ZIVOZO_GUI_SOURCES
  excel/frmscldata.cpp
  excel/frmExcelToAccess.cpp
  excel/WorkbookOpening.cpp
)
