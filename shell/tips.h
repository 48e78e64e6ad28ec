#pragma once
// Tips of the day (jxc_mryt) and the window's own "启动时显示" flag
// (jxc_txdisp.t_mryt).
#include <QDate>
#include <QString>

struct Tip {
    int id = 0;
    QString text;
};

// The tip to show at opening: the first not shown last (by id) unless it was
// already shown on another day, then the next one (or the first of all).
Tip startTip(const QDate &today);
// The next / previous tip by id, wrapping around.
Tip nextTip(int currentId);
Tip prevTip(int currentId);
// Marks the tip as the one shown last, dated today, and stores the flag; one transaction.
void markTipShown(int id, bool showAtStart, const QDate &today);
bool tipsShownAtStart();
void setTipsShownAtStart(bool on);
