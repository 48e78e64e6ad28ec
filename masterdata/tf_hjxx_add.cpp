/*
 * Location add dialog on NameEntryForm: store passes the name to addLocation on Q_Hjxx and returns
 * its result. FormActivate only focuses the name field and leaves its text.
 */
#include "masterdata/tf_hjxx_add.h"
#include "masterdata/units.h"
#include "ui/dataset.h"

#include <QLineEdit>

TF_Hjxx_Add::TF_Hjxx_Add(QWidget *parent)
    : NameEntryForm({"F_Hjxx_Add", QStringLiteral("增加货架信息"), QStringLiteral("货架名称："), kLocationNameRequired, 64},
                    parent)
{
}

void TF_Hjxx_Add::FormActivate() { tname->setFocus(); }

QString TF_Hjxx_Add::store(const QString &name) { return addLocation(dmSet(QStringLiteral("Q_Hjxx")), name); }
