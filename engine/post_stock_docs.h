#pragma once
// Posting of the warehouse documents entered on their own forms: stock
// transfers (DB), damage (BS), overflow (BY), stocktakes (PD), department
// requisitions (LY) and department returns (LT). Each audit is one
// transaction with the header's status change; its cancel is unCheckDb,
// unCheckBs, unCheckBy, unCheckPd, unCheckLy or unCheckLt (un_check.h).
//
// Rows a posting leaves, keyed by the document number N:
//   jxc_goodslist gl_djh = N: a transfer writes all its in-rows (receiving
//                 warehouse) in line order, then all its out-rows (source
//                 warehouse); damage and overflow one row per line
//   jxc_kcsp, jxc_tkc; jxc_goods.g_kc for damage and overflow only
//   jxc_yyfy      gl_djh = N: the cost difference of a damage (费用) or
//                 overflow (收入) document whose ledger values do not sum to 0
//   jxc_bysp      idck = id on the overflow's lines
//   requisitions and returns: jxc_goods.g_kc; one jxc_yyfy row gl_djh = N
//                 (LY 费用 −sum "领用单N成本支出", LT 收入 +sum "退回单N成本收入",
//                 sum being the posted lines' amounts); LY lines id2 = id and
//                 empty counters ly_hhsl/ly_qxsl 0; LT raises ly_hhsl of each
//                 requisition line (its id2) by the return line's ly_sl
//   stocktake:    one jxc_goodslist row per line whose count differs from
//                 its book quantity (gl_sl = count - book, id2 = the line's
//                 id2 = id), jxc_kcsp, jxc_tkc, jxc_goods.g_kc, the
//                 warehouse's existing jxc_kcjs month row, and one net
//                 jxc_yyfy voucher (费用 for a loss, 收入 for a gain, none
//                 when the net is 0)
#include "base/audit_outcome.h"

#include <QString>

class Prompter;

// The audit of one saved document, named as auditCj names it (post_docs.h):
// its header row id and the number the caller shows; refusals as there
// (gone, audited, renumbered: kRenumbered), and a header whose handler or
// warehouse is gone, or a line whose product is gone or whose numbers are
// impossible, is refused with nothing changed. A number two workstations
// saved twice is repaired first, so only the caller's document posts.
//
// The stock of the source warehouse (transfer, "DB") or of the warehouse
// (damage, "BS") is checked before anything is written: a shortage is asked
// through the prompter with cs_kc on (No: declined) and refused with it off.
// Overflow is not checked.
AuditOutcome auditDb(qint64 headerId, const QString &djh, Prompter &prompter);
AuditOutcome auditBs(qint64 headerId, const QString &djh, Prompter &prompter);
AuditOutcome auditBy(qint64 headerId, const QString &djh, Prompter &prompter);
// Requisition: the warehouse's stock as for damage (verb 领用). Return: no
// stock question; refused when a line's requisition line is gone or no longer
// on an audited requisition, or when what was returned and written off plus
// this return's quantities pass the quantity drawn (returnOverRefusal).
AuditOutcome auditLy(qint64 headerId, const QString &djh, Prompter &prompter);
AuditOutcome auditLt(qint64 headerId, const QString &djh, Prompter &prompter);

// "" when every line of return `djh` (pending) still fits its requisition
// line (ly_sl − ly_hhsl − ly_qxsl, in the line's unit), else why not.
// `verb` ends the message: "不能审核！", "不能保存！".
QString returnOverRefusal(const QString &djh, const QString &verb);

// A stocktake: each counted batch ends at its count. The posting re-reads
// every batch's book quantity in its transaction and posts the difference
// to the count (the line's book rewritten to it); batches whose book moved
// since their line was made are named in a question first (No: declined),
// and one that moved again after the answer refuses the audit.
AuditOutcome auditPd(qint64 headerId, const QString &djh, Prompter &prompter);

// The stocktake's audit guard: "" when the counted products of the
// warehouse have not moved after the sheet's stored date text `pdRq` (a
// date with the saving time, or a bare date after a re-date); else the
// message naming the first document that moved one ("…已作废！"). It only
// reports.
QString getPdMsg(const QString &djh, const QString &pdRq, const QString &ckSn);

// The postings themselves (no status change, no stock question), in one
// transaction (a savepoint inside the caller's). PostingRefused or SqlError
// leave everything as it was.
void checkDb(const QString &djh);
void checkBs(const QString &djh);
void checkBy(const QString &djh);
void checkLy(const QString &djh);
void checkLt(const QString &djh);
void checkPd(const QString &djh);
