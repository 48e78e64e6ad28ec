#pragma once
// The document kinds, one row per number prefix: where a kind keeps its
// header and lines, which columns hold its date, status, checker and partner,
// which ledgers its audit writes, the right that guards it, how it prints and
// which routine cancels its audit. Every table and column name that a
// posting, a cancel, a number repair, a sufficiency check or a printout puts
// into a statement comes from here; nothing of a caller's text does.
//
// A number is the prefix, the date as yymmdd and a sequence (serials.h); its
// first two characters name the kind. A point-of-sale sale or return carries
// an XS or XT number: it is a sale or sales return with a till copy in
// jxc_posxsd.
#include <QString>
#include <vector>

// A name from the registry (table, column, prefix) as text.
inline QString L(const char *s) { return QString::fromLatin1(s); }

// Who the partner column names.
enum class PartnerKind { None, Supplier, Customer, Department, Member };

// The ledgers an audit of the kind writes (bits of DocKind::ledgers).
enum DocLedger : unsigned {
    StockLedger = 1u << 0,   // jxc_goodslist, jxc_kcsp, jxc_tkc, the product's totals
    PartnerLedger = 1u << 1, // jxc_ysyfk (receivables and payables)
    InvoiceLedger = 1u << 2, // jxc_fpdjb, while invoices are tracked
    CashLedger = 1u << 3,    // jxc_xjyh
    ExpenseLedger = 1u << 4, // jxc_yyfy (freight, packing, cost differences)
};

// The routine that cancels an audit of the kind (engine/un_check.h); None
// where the kind's own form undoes it or nothing can be cancelled.
enum class DocCancel { None, Cj, Ct, Xs, Xt, Xh, Db, Pd, Cf, Kb, Bs, By, Sc, St, Ly, Lt, Jh, Hh };

// The routine that audits a pending document of the kind (engine/audit.h,
// auditDoc); None where the kind has no audit of its own. Order: purchase
// and sales orders; StockDoc: transfers, damage and overflow; Split: split
// and bundle; Dept: production receipts and returns, requisitions,
// department returns and scrap.
enum class DocAudit { None, Cj, Ct, Xs, Xt, Order, StockDoc, Stocktake, Split, Dept };

// Which price right shows a kind's prices (showJj for purchase kinds, showSj
// for sales and stock kinds).
enum class PriceRight { Purchase, Sales };

// Which second template replaces the first for an operator who may not see
// some prices ("cgth.fr3" -> "cgth2.fr3").
enum class TemplateAlt { None, NoPurchasePrice, NoSalesPrice };

// How the cross-kind document query lists a kind (its sort key 0: not
// listed). Partner: the partner's name shown (else "---------"); number2:
// the second number column (原始单号); amounts: the due and paid columns
// (else 0); bound: warehouse binding applies, on the kind's `warehouse`
// column; warehouse: its warehouse is shown (else "------"); handler: it
// names a handler (u_sn); kindCondition: what tells the kind apart from the
// others in its header table; lineTable: where its quantities are when not
// in `lines` (the header itself); lineUnit: the unit is the line's (else the
// product's).
struct DocQuery {
    int sort = 0;
    bool partner = false;
    const char *number2 = nullptr;
    bool amounts = false;
    bool bound = false;
    bool warehouse = true;
    bool handler = true;
    const char *kindCondition = nullptr;
    const char *lineTable = nullptr;
    bool lineUnit = false;
};

struct DocKind {
    const char *prefix;      // "CJ"
    const char *name;        // "采购进货单"
    const char *header;      // header table: jxc_jhd
    const char *lines = "";  // line table: jxc_jhsp ("" none)
    const char *cols = "";   // column prefix of the header: j (j_yfje, j_note ...)
    const char *lineCols = ""; // column prefix of the lines: jh (jh_sl, jh_zsl ...)
    const char *number = "gl_djh";
    const char *date = "";    // j_jhrq
    const char *status = "";  // j_status (1 audited, 0 pending; "" none)
    const char *checker = ""; // j_checker
    const char *chkrq = "";   // j_chkrq
    const char *partner = ""; // header column of the partner: ghs_sn
    PartnerKind partnerKind = PartnerKind::None;

    // Ledgers: DocLedger bits; the movement kind gl_flag of its stock-ledger
    // rows; which way its goods move (+1 into the warehouse, -1 out of it,
    // 0 both ways or none); amounts stored negative on the header (returns).
    unsigned ledgers = 0;
    const char *flag = "";
    // The document type its cash-journal row names (xj_dlx), for a kind
    // whose audit writes the partner's money rows from the header.
    const char *cashText = nullptr;
    int stockSign = 0;
    bool negativeAmounts = false;

    // Sufficiency before goods leave (or before a receipt's audit is
    // cancelled): checked or not, on the lines' base quantity
    // (lineBaseQtySql), and the verb of the shortage message ("出库" ->
    // "出库将会出现负库存，是否继续？" / "不能出库！").
    bool checksStock = false;
    const char *shortVerb = nullptr;
    // Where the lines keep their quantity (lineQtyColumn, lineBaseColumn,
    // lineFactorSql read it): in the line's unit (nullptr: the "sl" column),
    // in base units (nullptr: the quantity is in base units) and the unit's
    // factor (nullptr: the base quantity ÷ the quantity where the lines keep
    // a base quantity, else 1).
    struct QtyCols {
        const char *qty = nullptr;
        const char *base = nullptr;
        const char *factor = nullptr;
    } qtyCols = {};

    // Rights: the module and the positions of auditing and of cancelling.
    const char *module = "";
    int auditRight = 0;
    int cancelRight = 0;

    // Printing: the template is the login state's template variable
    // (`templateVar`, e.g. "cgjhFr3") or `templateBase` + ".fr3" (with "2"
    // appended to the base when `templateAlt` applies); the kind of header
    // variables (printDocVars), the header variables a trading voucher
    // sets, in order (nullptr: the kind's own routine sets them), the
    // prefix of the line select (printDocLines) and the log text of a print.
    const char *templateVar = nullptr;
    const char *templateBase = nullptr;
    TemplateAlt templateAlt = TemplateAlt::None;
    const char *printVars = nullptr;
    const char *printHeader = nullptr;
    const char *printLines = nullptr;
    const char *printLog = nullptr;

    // Auditing: the routine (engine/audit.h).
    DocAudit audit = DocAudit::None;

    // Cancelling: the routine, the name its refusals use and the name in its
    // log line (nullptr: `name`).
    DocCancel cancel = DocCancel::None;
    const char *cancelName = nullptr;
    const char *cancelLog = nullptr;
    // The condition on the header that marks a point-of-sale document whose
    // cancel gives the member's points and stored value back (nullptr: none).
    const char *posMark = nullptr;

    // Entry on the document-form kit: the price right that shows a line's
    // price, the operator's cart (scratch lines a picker collects), the
    // header's warehouse column, the line column (suffix) the received
    // quantity follows the quantity in ("" none), the further columns a
    // cart row copies into a line ("gl_djh2,idck"; "db_sj=ts_lsj" names the
    // cart column; only those the line table has) and the rights positions of entry, of deleting a pending
    // document and of adding lines to one (0: not guarded).
    PriceRight priceRight = PriceRight::Sales;
    const char *cart = "jxc_tempspxf2";
    const char *warehouse = "ck_sn";
    const char *received = "";
    const char *copyExtras = "";
    int entryRight = 1;
    int deleteRight = 0;
    int addLineRight = 0;
    // The base of the list prints of the pending and query tabs: "cgjh" for
    // "cgjhdsh.fr3" (pending), "cgjhdjb.fr3", "cgjhhzb.fr3" and
    // "cgjhmxb.fr3" (the query views); nullptr: the kind has none.
    const char *listTemplate = nullptr;

    DocQuery query = {};

    // Line columns of the line note and of the batch number where a kind
    // keeps them apart from the others (requisitions and department returns:
    // the note in t_ph, the batch in t_ph2); the cart's ts_note and t_ph go
    // there. nullptr / "t_ph": the kind's note column and t_ph.
    const char *lineNote = nullptr;
    const char *lineBatch = "t_ph";
    // The caption of the date column in the kind's lists ("调拨日期").
    const char *dateCaption = "开单日期";
    // The kind's unsaved lines carry the mark of the window that wrote them
    // (a_owner, books/line_owner.h); the gift giving's lines do not.
    bool markedLines = true;

    QString nameText() const { return QString::fromUtf8(name); }
    QString cancelNameText() const { return QString::fromUtf8(cancelName ? cancelName : name); }
    QString cancelLogText() const { return cancelLog ? QString::fromUtf8(cancelLog) : cancelNameText(); }
    bool posts(DocLedger l) const { return (ledgers & l) != 0; }
};

// The line tables of kinds with markedLines, each once (kinds sharing a
// line table share its header), in the order of the kinds: the one list of
// the tables whose unsaved lines keep their window's mark.
struct MarkedLineTable {
    const char *lines, *header;
};
const std::vector<MarkedLineTable> &markedLineTables();

// The kind of a number prefix (compared exactly, upper case), nullptr for
// any other.
const DocKind *docKind(const QString &prefix);
// The kind of a document number: its first two characters.
const DocKind *docKindOf(const QString &djh);
// Every kind, in the order of the table.
const DocKind *docKindsBegin();
const DocKind *docKindsEnd();
struct DocKindRange {
    const DocKind *begin() const { return docKindsBegin(); }
    const DocKind *end() const { return docKindsEnd(); }
};
inline DocKindRange docKinds() { return {}; }

// The first kind whose printDocVars kind, or whose print-lines prefix, is
// `key` (compared exactly); nullptr for none.
const DocKind *docKindByPrintVars(const QString &key);
const DocKind *docKindByPrintLines(const QString &key);

// The template file the kind prints with for the current operator (a file
// name under report/; "" for a kind without template).
QString docTemplateFile(const DocKind &kind);

// A column of the header by its conventional suffix: column(k, "yfje") is
// "j_yfje" for a purchase receipt.
QString headerColumn(const DocKind &kind, const char *suffix);
QString lineColumn(const DocKind &kind, const char *suffix);
// The line column of the suffix when the kind's line table has it, else "".
QString lineColumnIf(const DocKind &kind, const char *suffix);
// The line's quantity in its unit ("th_sl"), its quantity in base units
// ("th_zsl"; "" where the quantity is in base units) and the unit's factor
// as an expression on the line table, its columns after `alias` ("l."):
// the factor column where the lines keep one, else the base quantity ÷ the
// quantity; 1 where that is missing, empty, 0 or a quantity of 0.
QString lineQtyColumn(const DocKind &kind);
QString lineBaseColumn(const DocKind &kind);
QString lineFactorSql(const DocKind &kind, const QString &alias = {});
// The line's quantity in base units as an expression on the line table: the
// base quantity column where the lines keep one (the quantity times the
// factor where it is empty), else the quantity.
QString lineBaseQtySql(const DocKind &kind, const QString &alias = {});
QString headerColumnIf(const DocKind &kind, const char *suffix);
// True when the table of the schema has the column.
bool tableHasColumn(const QString &table, const QString &column);

// The table the partner column names: table, code, name, short code and
// the words of the pending and query filters ("全部供货商"); empty for a
// kind without partner.
struct PartnerTable {
    QString table, code, name, shortCode, all, current;
    QString word; // "供货商", "客户", "部门"
    bool isEmpty() const { return table.isEmpty(); }
};
PartnerTable partnerTable(const DocKind &kind);
// True when the operator may see the kind's prices.
bool kindPricesShown(const DocKind &kind);
