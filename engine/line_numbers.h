#pragma once
// Quantities and prices of a document's lines must be numbers the columns
// carry exactly: finite and below kNumberLimit (base/numbers.h) in size. A
// line past that (NaN, an infinity, 1e17) is refused with a message naming
// the line, when the document is saved and again when it is audited, before
// anything is written.
#include "base/sql_conn.h"

#include <QString>
#include <initializer_list>

struct DocKind;

// One value of a line as the form holds it: what it is ("数量", "单价",
// "金额") and the value.
struct LineValue {
    const char *what;
    double value;
};

// Save time: the form calls it for each line (numbered from 1 as the grid
// shows it) before its save transaction writes anything. Returns "" or the
// refusal, e.g. "第3行的数量“Inf”不是有效的数值（绝对值须小于90万亿），不能保存！".
QString lineNumbersRefusal(int line, std::initializer_list<LineValue> values);

// Save time, the header's own amounts (what it is: "实付金额", "运费", ...).
// Returns "" or e.g. "运费“1e+21”不是有效的数值（绝对值须小于90万亿），不能保存！".
QString headerNumbersRefusal(std::initializer_list<LineValue> values);
// Save time, the sums of the lines: a document whose every line is storable
// may still total past the limit. `what` names the total ("合计金额").
// Returns "" or "单据的合计金额“2.997e+15”不是有效的数值（绝对值须小于90万亿），不能保存！".
QString totalsRefusal(std::initializer_list<LineValue> totals);

// Audit time: the stored lines of document `djh` of the kind (quantity,
// quantity in base units, price, amount with and without tax), in line
// order. Returns "" or the refusal naming the document and line, ending
// "，不能审核！". A quantity or price without value (a NaN stored becomes
// NULL) is refused as well. Then the sums of the lines (合计数量, 合计金额)
// and the header's amounts (应付/实付金额, 运费, 包装费, 发票金额), which
// must be storable too. Where the kind's lines keep a unit factor, one
// below 0 is refused as negativeFactorRefusal words it.
QString storedLineNumbersRefusal(const DocKind &kind, const QString &djh);

// A unit factor stored below 0 (a damaged book) is no factor at all; one
// missing, 0 or empty is none and is read as lineFactorSql (books/doc_kinds.h)
// reads it. The first line of `lines` under `where` (values `params`) whose
// factor (g_zhxs, as every line table keeping one names it) is below 0
// gives the refusal naming the document in its column `number` and its
// product, "单据XS24063010001中商品“000001”的单位换算系数无效，" + `ending`;
// "" when none has.
QString negativeFactorRefusal(const QString &lines, const QString &where, const Params &params, const QString &ending,
                              const QString &number = QStringLiteral("gl_djh"));
