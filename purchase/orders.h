#pragma once
// Purchase orders (CD, jxc_cgd / jxc_cgsp): the audit, which posts nothing
// and prepares the lines for receiving, its cancel and voiding. Every
// change of several statements is one transaction.
#include <QString>

namespace porder {

// Audits the pending order of header `headerId` shown as `docNo`: the
// number repair, then the header audited and its lines' received
// quantities reset (id2 = id) in one transaction. Another workstation's
// pending order under the number keeps its lines and moves to a number of
// its own. "" when audited or nothing to do, else the refusal.
QString checkDj(qint64 headerId, const QString &docNo);

// Cancels the audit of the order `docNo`: refused while goods were received
// against it (a line with jh_rksl > 0), since the next audit would reset
// what was received and the goods could be received twice. "" when
// cancelled.
inline const QString kReceivedAgainst = QStringLiteral("该订单已有入库记录，不能取消审核！");
QString unCheck(const QString &docNo);

// Voids (true) or restores (false) an audited order: a void order is no
// longer offered for import into receipts.
void setVoid(const QString &docNo, bool isVoid);

} // namespace porder
