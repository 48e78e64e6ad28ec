#pragma once
// Posting of production receipts (SC) and production returns (ST), both in
// jxc_scrkd / jxc_scrksp (lines positive, sc_flag 1 / -1). Their cancels
// are unCheckSc and unCheckSt (un_check.h).
//
// Rows a posting leaves, keyed by the document number N: jxc_goodslist
// gl_djh = N, one row per line in line order (SC positive, ST negated, the
// department in ghs_sn / ghs_name); jxc_kcsp, jxc_tkc; jxc_goods.g_kc and
// g_pjjj (the average over the warehouses); one log line.
#include "engine/post_stock_docs.h"

// The audits, named as auditCj names them (post_docs.h): refused when the
// header row is gone or renumbered, when its handler, warehouse or
// department is gone, or a line's product is gone or its numbers are
// impossible; a number saved twice is repaired first. The return's stock is
// checked first through the prompter as for damage (verb 退货, a product
// without stock row counting as 0): a question with cs_kc on (No:
// declined), a refusal with it off. Then the status and the posting in one
// transaction. An audited document is not to be audited again: callers
// check productionAudited first and say nothing.
AuditOutcome auditSc(qint64 headerId, const QString &djh);
AuditOutcome auditSt(qint64 headerId, const QString &djh, Prompter &prompter);
// True when the header row is audited.
bool productionAudited(qint64 headerId);

// The postings themselves (no status change, no stock question), in one
// transaction: per row the warehouse stock (a first row at the line
// price), the walk of each product and warehouse once, the product's total
// and average (setAverage), the batch by the signed quantity; the log line.
void checkSc(const QString &djh);
void checkSt(const QString &djh);
