#pragma once
// Barcode labels: the queue jxc_tm (per product, the number of labels still
// to print), the products that can be labelled, and the label rows given to
// the template txm.fr3. Refusals are thrown as Refusal; questions go to the
// caller's Prompter.
#include "base/prompter.h"
#include "base/sql_conn.h"
#include "printing/report_template.h"

class Dataset;
class Report;

inline const QString kLabelNoCode = QStringLiteral("请输入商品编号！");
inline const QString kLabelUnknownCode = QStringLiteral("系统中没有所查询的商品，请核对后输入！");
inline const QString kLabelAddAgain = QStringLiteral("商品编号已经存在，是否累加条码数量？");
inline const QString kLabelBelowZero = QStringLiteral("数量不能小于0！");
inline const QString kLabelBadCount = QStringLiteral("打印数量必须是0到999之间的整数！");
inline const QString kLabelAskDelete = QStringLiteral("您确定要删除选中的商品条码吗？");
// The label template in the report folder.
inline const QString kLabelTemplate = QStringLiteral("txm.fr3");
// The fields of the product panel the product box searches.
inline const QStringList kLabelGoodsKeyFields{QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                              QStringLiteral("g_sptm")};

// The queue with each product's name, barcode and retail price, in the order it was filled.
void openLabelQueue(Dataset &q);
// The products that can be labelled: enabled, with a barcode, not the pseudo product "00000000".
void openLabelGoods(Dataset &q);

// A typed count: a whole number 0 to 999; anything else is refused (kLabelBadCount,
// kLabelBelowZero for a negative number).
int labelCount(const QString &text);

enum class LabelAdd { Added, Raised, Declined };
// Queues count labels of the product typed into the product box (trimmed,
// through sqlSafe). A product already queued asks kLabelAddAgain: Yes raises its
// count, No changes nothing.
LabelAdd addLabelsByCode(const QString &typed, int count, Prompter &ask);
// Queues count labels of every product, raising the count of those already queued, without a question.
void addLabels(const QStringList &codes, int count);
void setLabelCount(const QString &gSn, int count);
void deleteLabels(const QString &gSn);

// Rebuilds the print table jxc_txm (one row per label) and returns the label
// rows: every queued product joined by its code, repeated tm_sl times in queue
// order, each with tm_code (its barcode) and every product column. A count of 0
// gives no row.
ResultSet labelRows();

// The layout printing and designing fall back to without report/txm.fr3: A4,
// four labels across, a Code 39 barcode of the label's code.
ReportTemplate builtInLabelTemplate();
// Loads report/txm.fr3 into the report, or the built-in layout when the file
// is missing; a file that cannot be read raises ReportError.
void loadLabelTemplate(Report &rep);
