/*
 * Region list built on CodeListForm over the Q_Zone dataset. It puts a tab bar and a live search
 * row above the base form's layout, adds the grid columns, and supplies CodeListForm's hooks for
 * saving, checking and deleting with the zone functions and messages.
 */
#include "masterdata/tf_zone.h"
#include "base/text_safe.h"
#include "masterdata/partners.h"
#include "masterdata/zone_panel.h"
#include "ui/data_grid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

TF_Zone::TF_Zone(QWidget *parent)
    : CodeListForm(dmSet(QStringLiteral("Q_Zone")), QStringLiteral("z"), QStringLiteral("所属地区："), 16, parent)
{
    setObjectName(QStringLiteral("F_Zone"));
    setWindowTitle(QStringLiteral("基本资料设置"));
    // The base form's layout is used as a vertical box layout.
    auto *lay = static_cast<QVBoxLayout *>(layout());
    auto *tabs = new QTabBar(this);
    tabs->addTab(QStringLiteral("所属地区设置"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入地区信息查询："), this));
    tKey = new QLineEdit(this);
    tKey->setObjectName(QStringLiteral("tKey"));
    top->addWidget(tKey);
    // Inserting at index 0 and then 1 puts the tabs and the search row above everything
    // CodeListForm laid out.
    lay->insertWidget(0, tabs);
    lay->insertLayout(1, top);
    grid->addColumn(QStringLiteral("z_sn"), QStringLiteral("编号"), 80);
    grid->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 160);
    grid->addColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 80);
    // z_default is shown as a check box.
    grid->addColumn(QStringLiteral("z_default"), QStringLiteral("默认选择"), 60).check = true;
    grid->columnsChanged();
    connect(tKey, &QLineEdit::textChanged, this, &TF_Zone::tKeyChange);
}

void TF_Zone::FormActivate()
{
    // Clearing first means the zone list opens without a leftover filter.
    tKey->clear();
    openZones();
    setBtnStatus(true);
}

void TF_Zone::FormClose() { dmSet(QStringLiteral("Q_Zone")).close(); }

void TF_Zone::tKeyChange()
{
    // The typed text is trimmed, passed through sqlSafe and upper-cased before it is matched
    // against the zone key fields.
    grid->setFilter(RowFilter::containsAny(zoneKeyFields(), sqlSafe(tKey->text().trimmed()).toUpper()));
}

QString TF_Zone::nameRequired() const { return kZoneNameRequired; }
void TF_Zone::save(qlonglong id, const QString &name, bool isDefault) { saveZone(id, name, isDefault); }
QString TF_Zone::deleteRefusal(const QString &name) const { return zoneDeleteRefusal(name); }
QString TF_Zone::deleteQuestion() const { return QStringLiteral("您确定要删除当前地区吗！"); }
void TF_Zone::reopen() { openZones(); }
void TF_Zone::remove(qlonglong id) { deleteZone(id); }
