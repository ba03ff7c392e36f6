# The Excel column mapping and the import of a worksheet.
list(APPEND ZIVOZO_CORE_SOURCES
  excel/ExcelColumns.cpp
  excel/ExcelImport.cpp
  excel/ExcelPreview.cpp
  excel/WorksheetRows.cpp
)
# The workbook reader.
list(APPEND ZIVOZO_CORE_SOURCES
  excel/CompoundFile.cpp
  excel/IsoDates.cpp
  excel/OdsWorkbook.cpp
  excel/SheetCells.cpp
  excel/Workbook.cpp
  excel/XlsWorkbook.cpp
  excel/XlsxWorkbook.cpp
  excel/ZipPackage.cpp
)
