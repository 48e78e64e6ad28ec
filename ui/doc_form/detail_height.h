#pragma once
// The lower (detail) grids of the pending and query tabs follow the height
// of their form: the detail panel is 245 high on a form of at most 650,
// else half of (height − 260); its grid is 36 less than the panel. The
// tabs offer it through setDetailFollowsForm(); a form that wants it calls
// that once after building its tabs.
#include <QList>

class QWidget;

int detailPanelHeight(int formHeight);
// Keeps each grid at detailPanelHeight(form height) − 36 from now on.
void followFormHeight(QWidget *form, const QList<QWidget *> &grids);
