#include "ui/file_start.h"
#include "base/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_lastFolder; // the folder of the last file or folder chosen in this run
}

QString fileQuestionStart(const QString &dir)
{
    if (!dir.isEmpty() && QDir::isAbsolutePath(dir)) return dir;
    const QString base = !g_lastFolder.isEmpty() && QDir(g_lastFolder).exists() ? g_lastFolder : exeDir();
    return dir.isEmpty() ? base : QDir(base).filePath(dir);
}

void noteChosenFolder(const QString &chosen, bool isFolder)
{
    if (!chosen.isEmpty()) g_lastFolder = isFolder ? QDir(chosen).absolutePath() : QFileInfo(chosen).absolutePath();
}
