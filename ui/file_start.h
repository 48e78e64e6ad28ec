#pragma once
// Where the program's file questions start: the folder the caller names,
// else the folder last chosen in this run while it is there, else the
// program folder (never the working folder the program was started from,
// nor the home folder). A bare file name starts in that folder too.
#include <QString>

QString fileQuestionStart(const QString &dir = {});
// Keeps the folder of a file or folder the operator chose for the next question.
void noteChosenFolder(const QString &chosen, bool isFolder);
