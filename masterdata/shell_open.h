#pragma once
// Opening a file with the program the desktop associates with it (the
// import templates), through the desktop opener of ui/desktop_open.h, which
// says when it cannot. Tests replace the opener.
#include <QString>
#include <functional>

void shellOpen(const QString &path);
// nullptr restores the desktop's own.
void setShellOpener(std::function<void(const QString &)> opener);

// The import templates shipped in 模板文件/ beside the program; a template that
// is missing is written again (by the workbook writer) before it is opened.
enum class ImportTemplate { Products, AuxUnits, Prices, Locations };
QString importTemplatePath(ImportTemplate t);
// Writes the template when missing and opens it.
void openImportTemplate(ImportTemplate t);
