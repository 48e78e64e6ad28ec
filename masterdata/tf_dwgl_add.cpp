/*
 * Unit add dialog on NameEntryForm: store passes the name to addUnit on Q_Dw, and what addUnit
 * returns is both store's result and what added() reports.
 */
#include "masterdata/tf_dwgl_add.h"
#include "masterdata/units.h"
#include "ui/dataset.h"

#include <QLineEdit>

TF_Dwgl_Add::TF_Dwgl_Add(QWidget *parent)
    : NameEntryForm({"F_Dwgl_Add", QStringLiteral("增加单位"), QStringLiteral("单位名称："), kUnitNameRequired, 32}, parent)
{
}

void TF_Dwgl_Add::FormActivate() { tname->clear(); }

QString TF_Dwgl_Add::store(const QString &name)
{
    m_added = addUnit(dmSet(QStringLiteral("Q_Dw")), name);
    return m_added;
}
