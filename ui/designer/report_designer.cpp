/*
 * The designer window for one report template file. It reads the file, or starts from a built-in
 * template when the file does not exist, and puts the canvas with its rulers beside three side
 * tabs: properties, variables and fields, and the template's own variables. Every edit goes to
 * DesignModel; its changed and selectionChanged signals refill the tables and the title. m_filling
 * hides the tables' own cellChanged signals while the code fills them, and m_editing holds back a
 * full rebuild while a property edit is being applied. Saving checks the file against the bytes
 * read at open, and closing asks to save a modified template.
 */
#include "ui/designer/report_designer.h"

#include "ui/designer/design_canvas.h"
#include "ui/designer/design_model.h"
#include "ui/msg_box.h"
#include "ui/report_preview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The list of variables and fields: dragging an entry carries the text that
// prints it ("[comName]", "[frxDBDataset1.g_name]").
class FieldTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Joins the insert texts of the dragged items with no separator, so dragging one variable
    // gives "[x]" and two give "[x][y]". Group headers carry an empty insert text and add nothing.
    // The returned object goes to the view's drag.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        auto *m = new QMimeData;
        QStringList texts;
        for (const QTreeWidgetItem *it : items)
            if (!it->data(0, Qt::UserRole).toString().isEmpty()) texts << it->data(0, Qt::UserRole).toString();
        m->setText(texts.join(QString()));
        return m;
    }
    // Only plain text is offered, so a drop target reads the dragged entry as text.
    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
};

const char *const kScope = "scope";

// An unopenable or missing file gives an empty array. save() compares these bytes, so an
// unreadable file counts as changed unless it was also empty at open.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tooltip falls back to the caption. The button is parented to the bar and laid out in the
// given row.
QToolButton *toolButton(QWidget *bar, QHBoxLayout *row, const char *name, const QString &text, const QString &tip = {})
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip.isEmpty() ? text : tip);
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
}

} // namespace

// m_file is the bare file name, used in the title and for templateInfo. A ReportError from reading
// the file leaves the constructor; designReport catches it and no window is shown.
ReportDesigner::ReportDesigner(const QString &path, const std::optional<ReportTemplate> &builtIn, QWidget *parent)
    : HvForm(parent), m_path(path), m_file(QFileInfo(path).fileName())
{
    setObjectName(QStringLiteral("F_ReportDesigner"));
    m_model = new DesignModel(this);
    ReportTemplate t;
    bool fresh = false;
    // The built-in template is used only when the file is absent. An existing file is always read,
    // even when a built-in is given.
    if (!QFileInfo::exists(path) && builtIn) {
        t = *builtIn;
        fresh = true;
    } else {
        t = readTemplateFile(path); // raises ReportError with the file (and line)
        // This snapshot of the file is what save() compares against before writing. A fresh
        // built-in start leaves it empty.
        m_onDisk = fileBytes(path);
    }
    // The model holds the template before any view or table below is built from it.
    m_model->setTemplate(t);

    // 1200×800 where the screen has the room; on a smaller one (a 1366×768
    // laptop) the window with its title and frame fits on it.
    resize(QSize(1200, 800).boundedTo(screen()->availableGeometry().size() - QSize(16, 48)));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    // The toolbar's handlers read m_canvas only when clicked, so the canvas may be created after
    // the bar.
    auto *bar = new QWidget(this);
    buildToolBar(bar);
    lay->addWidget(bar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    // The canvas in a scroll area, with the rulers fixed above and beside it.
    auto *area = new QWidget(split);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_canvas = new DesignCanvas(m_model);
    m_scroll = new QScrollArea(area);
    m_scroll->setObjectName(QStringLiteral("canvasArea"));
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *top = new DesignRuler(Qt::Horizontal, m_canvas, area);
    auto *left = new DesignRuler(Qt::Vertical, m_canvas, area);
    // The grid's top-left cell stays empty as the corner between the two rulers.
    grid->addWidget(top, 0, 1);
    grid->addWidget(left, 1, 0);
    grid->addWidget(m_scroll, 1, 1);
    // Scrolling moves the canvas under the rulers without the rulers receiving an event, so each
    // scroll bar repaints both rulers.
    for (QScrollBar *bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, top, qOverload<>(&QWidget::update));
        connect(bar, &QScrollBar::valueChanged, left, qOverload<>(&QWidget::update));
    }
    split->addWidget(area);

    auto *side = new QTabWidget(split);
    side->setObjectName(QStringLiteral("sideTabs"));
    auto *propPage = new QWidget;
    auto *pl = new QVBoxLayout(propPage);
    m_propTitle = new QLabel(propPage);
    m_propTitle->setObjectName(QStringLiteral("propTitle"));
    pl->addWidget(m_propTitle);
    // Column 0 holds the caption; its item also carries the property key and its scope (object,
    // band or page) in user roles, which propEdited reads back.
    m_props = new QTableWidget(0, 2, propPage);
    m_props->setObjectName(QStringLiteral("props"));
    m_props->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    m_props->horizontalHeader()->setStretchLastSection(true);
    m_props->verticalHeader()->hide();
    m_props->setColumnWidth(0, 130);
    pl->addWidget(m_props);
    side->addTab(propPage, QStringLiteral("属性"));

    auto *fieldPage = new QWidget;
    auto *fl = new QVBoxLayout(fieldPage);
    m_fields = new FieldTree(fieldPage);
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setHeaderLabel(QStringLiteral("变量和字段（拖到区域上）"));
    // Drag-only: entries are dragged out to the canvas and nothing is dropped into the list.
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);
    fl->addWidget(m_fields);
    side->addTab(fieldPage, QStringLiteral("变量和字段"));

    auto *varPage = new QWidget;
    auto *vl = new QVBoxLayout(varPage);
    m_vars = new QTableWidget(0, 2, varPage);
    m_vars->setObjectName(QStringLiteral("variables"));
    m_vars->setHorizontalHeaderLabels({QStringLiteral("变量名"), QStringLiteral("默认值")});
    m_vars->horizontalHeader()->setStretchLastSection(true);
    m_vars->verticalHeader()->hide();
    vl->addWidget(m_vars);
    auto *vbar = new QHBoxLayout;
    QPushButton *addVar = addButton(varPage, vbar, "btnAddVar", QStringLiteral("增加变量"));
    QPushButton *delVar = addButton(varPage, vbar, "btnDelVar", QStringLiteral("删除变量"));
    vbar->addStretch();
    vl->addLayout(vbar);
    side->addTab(varPage, QStringLiteral("报表变量"));
    split->addWidget(side);
    // Extra width goes three parts to the canvas and one to the side tabs; 840 and 360 are only
    // the starting split.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({840, 360});
    lay->addWidget(split, 1);

    // Picks the first name 变量N not yet used, compared case-insensitively. With 变量1 and 变量2 present
    // it gives 变量3; with only 变量2 present it gives 变量1. The loop ends because the variable list is
    // finite.
    connect(addVar, &QPushButton::clicked, this, [this] {
        QString name;
        for (int i = 1;; ++i) {
            name = QStringLiteral("变量%1").arg(i);
            bool taken = false;
            for (const auto &v : m_model->templ().variables) taken |= v.first.compare(name, Qt::CaseInsensitive) == 0;
            if (!taken) break;
        }
        showRefusal(m_model->addVariable(name, QString()));
    });
    // The row number is the variable index, because refreshVariables lists the variables in
    // template order.
    connect(delVar, &QPushButton::clicked, this, [this] {
        const int row = m_vars->currentRow();
        if (row >= 0) m_model->deleteVariable(row);
    });
    // Only edits in the value column count. While m_filling is set, the program's own setText
    // calls are ignored.
    connect(m_props, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (!m_filling && col == 1) propEdited(row);
    });
    // Column 0 renames the variable and column 1 sets its default value; variableEdited tells them
    // apart.
    connect(m_vars, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (!m_filling) variableEdited(row, col);
    });
    connect(m_model, &DesignModel::selectionChanged, this, [this] { refreshProps(); });
    // A template change can touch every shown value, the variable list (whose refresh also
    // rebuilds the field tree) and the title.
    connect(m_model, &DesignModel::changed, this, [this] {
        refreshProps();
        refreshVariables();
        updateTitle();
    });
    // Undoing back to the saved state, or saving, flips the modified star without any change to
    // the template.
    connect(m_model->undoStack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    connect(m_canvas, &DesignCanvas::refused, this, [this](const QString &t) { showRefusal(t); });

    // The program's side of the template, read from the code that prints it,
    // and what the template itself already uses.
    m_info = templateInfo(m_file);
    refreshFields();
    refreshProps();
    refreshVariables();
    // A built-in start counts as an edit: closing asks whether to save it.
    if (fresh) m_model->undoStack()->resetClean();
    updateTitle();
    m_canvas->setFocus();
}

// The model, its first child, would otherwise still deliver signals to handlers that use the
// designer's widgets and members while the designer is already being destroyed. Dropping every
// connection of the stack and the model prevents this.
ReportDesigner::~ReportDesigner()
{
    // The model goes first among the children: nothing may hear it go.
    m_model->undoStack()->disconnect();
    m_model->disconnect();
}

void ReportDesigner::buildToolBar(QWidget *bar)
{
    // Two rows, so that the window fits a screen 1366 pixels wide: the
    // editing tools above, the bands and the view below.
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    rows->addLayout(row);
    QUndoStack *undo = m_model->undoStack();
    connect(toolButton(bar, row, "btnSave", QStringLiteral("保存"), QStringLiteral("保存 (Ctrl+S)")), &QToolButton::clicked, this,
            [this] { save(); });
    connect(toolButton(bar, row, "btnPreview", QStringLiteral("预览")), &QToolButton::clicked, this, [this] { preview(); });
    QToolButton *u = toolButton(bar, row, "btnUndo", QStringLiteral("撤销"), QStringLiteral("撤销 (Ctrl+Z)"));
    QToolButton *r = toolButton(bar, row, "btnRedo", QStringLiteral("重做"), QStringLiteral("重做 (Ctrl+Y)"));
    // Both buttons start disabled and then follow the stack's canUndo and canRedo signals.
    connect(u, &QToolButton::clicked, undo, &QUndoStack::undo);
    connect(r, &QToolButton::clicked, undo, &QUndoStack::redo);
    u->setEnabled(false);
    r->setEnabled(false);
    connect(undo, &QUndoStack::canUndoChanged, u, &QToolButton::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, r, &QToolButton::setEnabled);
    row->addSpacing(10);

    struct Tool {
        const char *name;
        const char *caption;
        ReportObjectKind kind;
    };
    // The data-field tool has the Text kind but is handled apart: it inserts its object at once
    // instead of arming a canvas tool.
    const Tool tools[] = {{"toolText", "文本", ReportObjectKind::Text},       {"toolField", "数据字段", ReportObjectKind::Text},
                          {"toolLine", "线条", ReportObjectKind::Line},       {"toolRect", "方框", ReportObjectKind::Rect},
                          {"toolImage", "图片", ReportObjectKind::Image},     {"toolBarcode", "条码", ReportObjectKind::Barcode}};
    for (const Tool &t : tools) {
        QToolButton *b = toolButton(bar, row, t.name, QString::fromUtf8(t.caption),
                                    QStringLiteral("插入%1：再单击区域").arg(QString::fromUtf8(t.caption)));
        const bool field = QByteArray(t.name) == "toolField";
        const ReportObjectKind kind = t.kind;
        // Any other tool is only armed on the canvas; the next click on a band places the object,
        // as the tooltip says.
        connect(b, &QToolButton::clicked, this, [this, kind, field] {
            if (!field) {
                m_canvas->setTool(kind);
                return;
            }
            // A data field: a text holding the field chosen in the list, or the
            // data band's dataset with a field to fill in.
            QString text;
            // Only an insert text containing a dot, the form of dataset fields such as "[ds.f]",
            // is taken. Variables, system fields and group headers fall through to the
            // placeholder.
            if (QTreeWidgetItem *it = m_fields->currentItem())
                if (it->data(0, Qt::UserRole).toString().contains(QLatin1Char('.')))
                    text = it->data(0, Qt::UserRole).toString();
            const ReportBand *md = m_model->templ().band(BandKind::MasterData);
            // With a master data band on dataset "ds", the placeholder is "[ds.字段名]"; without one
            // it names frxDBDataset1.
            if (text.isEmpty()) text = QStringLiteral("[%1.字段名]").arg(md ? md->dataset : QStringLiteral("frxDBDataset1"));
            // The current band wins. Otherwise the master data band's index is its pointer's
            // distance from the start of the bands array. Otherwise -1, which is left to
            // insertObject to answer.
            const int band = m_model->currentBand() >= 0 ? m_model->currentBand()
                             : md ? int(md - m_model->templ().bands.constData()) : -1;
            // The new text sits at the band's top-left corner (0, 0 mm). A refusal is shown and
            // nothing is inserted.
            showRefusal(m_model->insertObject(band, newDesignObject(ReportObjectKind::Text, {0, 0}, text)));
        });
    }
    row->addSpacing(10);
    connect(toolButton(bar, row, "btnCopy", QStringLiteral("复制")), &QToolButton::clicked, this, [this] { copy(); });
    connect(toolButton(bar, row, "btnPaste", QStringLiteral("粘贴")), &QToolButton::clicked, this, [this] { pasteClip(); });
    // These edits return no refusal text, so they connect straight to the model.
    connect(toolButton(bar, row, "btnDelete", QStringLiteral("删除")), &QToolButton::clicked, m_model,
            &DesignModel::deleteSelection);
    connect(toolButton(bar, row, "btnForward", QStringLiteral("上移一层")), &QToolButton::clicked, m_model,
            &DesignModel::bringForward);
    connect(toolButton(bar, row, "btnBackward", QStringLiteral("下移一层")), &QToolButton::clicked, m_model,
            &DesignModel::sendBackward);
    row->addStretch();
    // The second row holds the band and view tools.
    row = new QHBoxLayout;
    row->setSpacing(2);
    rows->addLayout(row);

    QToolButton *addBand = toolButton(bar, row, "btnAddBand", QStringLiteral("增加区域"));
    auto *menu = new QMenu(addBand);
    menu->setObjectName(QStringLiteral("bandMenu"));
    // One menu entry per band kind. InstantPopup opens the menu on a plain click, because the
    // button has no action of its own.
    for (BandKind k : allBandKinds()) {
        QAction *a = menu->addAction(bandKindCaption(k));
        connect(a, &QAction::triggered, this, [this, k] { showRefusal(m_model->addBand(k)); });
    }
    addBand->setMenu(menu);
    addBand->setPopupMode(QToolButton::InstantPopup);
    // Nothing happens without a current band. Only a band that still holds objects asks first; an
    // empty one is removed at once.
    connect(toolButton(bar, row, "btnRemoveBand", QStringLiteral("删除区域")), &QToolButton::clicked, this, [this] {
        const int b = m_model->currentBand();
        if (b < 0) return;
        if (!m_model->templ().bands[b].objects.isEmpty()
            && !Msg::yesNo(QStringLiteral("区域“%1”中还有对象，确定要删除吗？").arg(bandKindCaption(m_model->templ().bands[b].kind))))
            return;
        m_model->removeBand(b);
    });
    connect(toolButton(bar, row, "btnBandUp", QStringLiteral("区域上移")), &QToolButton::clicked, this,
            [this] { m_model->moveBand(m_model->currentBand(), -1); });
    connect(toolButton(bar, row, "btnBandDown", QStringLiteral("区域下移")), &QToolButton::clicked, this,
            [this] { m_model->moveBand(m_model->currentBand(), 1); });
    row->addSpacing(10);
    // Each step multiplies or divides by 1.25: 1.0, then 1.25, then 1.5625. Zooming out undoes
    // zooming in.
    connect(toolButton(bar, row, "btnZoomIn", QStringLiteral("放大")), &QToolButton::clicked, this,
            [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    connect(toolButton(bar, row, "btnZoomOut", QStringLiteral("缩小")), &QToolButton::clicked, this,
            [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    connect(toolButton(bar, row, "btnZoom100", QStringLiteral("100%")), &QToolButton::clicked, this,
            [this] { m_canvas->setZoom(1.0); });
    // Both toggles start checked, and only a toggle passes the state on to the canvas.
    QToolButton *grid = toolButton(bar, row, "btnGrid", QStringLiteral("网格"));
    grid->setCheckable(true);
    grid->setChecked(true);
    connect(grid, &QToolButton::toggled, this, [this](bool on) { m_canvas->setGridShown(on); });
    QToolButton *snap = toolButton(bar, row, "btnSnap", QStringLiteral("对齐网格"));
    snap->setCheckable(true);
    snap->setChecked(true);
    connect(snap, &QToolButton::toggled, this, [this](bool on) { m_canvas->setSnap(on); });
    row->addStretch();
    auto *close = new QPushButton(QStringLiteral("关闭(Esc)"), bar);
    close->setObjectName(QStringLiteral("btnClose"));
    // reject ends up in done() below, which asks about unsaved changes.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
}

// With file "r1", template title "月报" and unsaved edits, this gives "报表设计 - r1 - 月报 *". An empty
// template title leaves out the dash and title.
void ReportDesigner::updateTitle()
{
    const QString title = m_model->templ().title.isEmpty() ? m_file : m_file + QStringLiteral(" - ") + m_model->templ().title;
    setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(title, m_model->isModified() ? QStringLiteral(" *") : QString()));
}

// An empty text means the edit was applied, so nothing is shown.
void ReportDesigner::showRefusal(const QString &text)
{
    if (!text.isEmpty()) Msg::info(text);
}

// ---------------------------------------------------------------- properties

void ReportDesigner::refreshProps()
{
    // Builds the wanted rows. With a selection these are the object properties; without one, the
    // current band's properties followed by the page's. Then the method either updates the values
    // in place or rebuilds the table.
    struct Row {
        DesignProp prop;
        QString scope, value;
    };
    QList<Row> rows;
    const ReportTemplate &t = m_model->templ();
    const QList<ObjRef> &sel = m_model->selection();
    if (!sel.isEmpty()) {
        // The properties every selected object has; a value shows when they agree.
        QList<DesignProp> common = objectProps(m_model->object(sel.first()).kind);
        for (const ObjRef &r : sel) {
            const QList<DesignProp> mine = objectProps(m_model->object(r).kind);
            common.erase(std::remove_if(common.begin(), common.end(),
                                        [&](const DesignProp &p) {
                                            return std::none_of(mine.begin(), mine.end(),
                                                                [&](const DesignProp &q) { return q.key == p.key; });
                                        }),
                         common.end());
        }
        // A value shows only when every selected object gives the same text. For example, fonts of
        // 9 and 12 leave the cell empty, and a value typed there is set on all of them.
        for (const DesignProp &p : common) {
            QString v = objectPropText(m_model->object(sel.first()), p.key);
            for (const ObjRef &r : sel)
                if (objectPropText(m_model->object(r), p.key) != v) v.clear();
            rows.append({p, QStringLiteral("object"), v});
        }
        m_propTitle->setText(sel.size() == 1 ? QStringLiteral("选中的对象") : QStringLiteral("选中的 %1 个对象").arg(sel.size()));
    } else {
        const int b = m_model->currentBand();
        // currentBand may be -1 or out of range, and then only the page rows appear.
        if (b >= 0 && b < t.bands.size())
            for (const DesignProp &p : bandProps(t.bands[b])) rows.append({p, QStringLiteral("band"), bandPropText(t.bands[b], p.key)});
        for (const DesignProp &p : pageProps(t)) rows.append({p, QStringLiteral("page"), pagePropText(t, p.key)});
        m_propTitle->setText(b >= 0 && b < t.bands.size()
                                 ? QStringLiteral("区域“%1”和页面").arg(bandKindCaption(t.bands[b].kind))
                                 : QStringLiteral("页面"));
    }

    // Covers the setText calls below, so refilling does not look like an operator edit to
    // propEdited.
    m_filling = true;
    // The same properties as shown: only the values change (an edit in
    // progress keeps its cell).
    bool same = m_props->rowCount() == rows.size();
    // "Same" means the same keys with the same scopes in the same order. Then only the values that
    // differ are rewritten.
    for (int i = 0; same && i < rows.size(); ++i)
        same = m_props->item(i, 0)->data(Qt::UserRole).toString() == rows[i].prop.key
               && m_props->item(i, 0)->data(Qt::UserRole + 1).toString() == rows[i].scope;
    if (same) {
        for (int i = 0; i < rows.size(); ++i)
            if (m_props->item(i, 1)->text() != rows[i].value) m_props->item(i, 1)->setText(rows[i].value);
        m_filling = false;
        return;
    }
    // m_editing is set only during propEdited's call into the model. The queued call runs
    // afterwards, when m_editing is false again, and then rebuilds.
    if (m_editing) {
        // Not while the table is still inside the signal of the cell being edited.
        m_filling = false;
        QMetaObject::invokeMethod(this, [this] { refreshProps(); }, Qt::QueuedConnection);
        return;
    }
    // Caption items are only enabled, so they can be neither edited nor selected. Value items keep
    // the default flags and stay editable.
    m_props->setRowCount(0);
    for (const Row &r : rows) {
        const int row = m_props->rowCount();
        m_props->insertRow(row);
        auto *cap = new QTableWidgetItem(r.prop.caption);
        cap->setFlags(Qt::ItemIsEnabled);
        cap->setData(Qt::UserRole, r.prop.key);
        cap->setData(Qt::UserRole + 1, r.scope);
        // The allowed choices, such as "a / b", show as a tooltip on both cells.
        if (!r.prop.choices.isEmpty()) cap->setToolTip(r.prop.choices.join(QStringLiteral(" / ")));
        m_props->setItem(row, 0, cap);
        auto *val = new QTableWidgetItem(r.value);
        if (!r.prop.choices.isEmpty()) val->setToolTip(r.prop.choices.join(QStringLiteral(" / ")));
        m_props->setItem(row, 1, val);
    }
    m_filling = false;
}

void ReportDesigner::propEdited(int row)
{
    // Key and scope come from the caption item. The band scope applies to the current band, the
    // one the rows were built for.
    const QString key = m_props->item(row, 0)->data(Qt::UserRole).toString();
    const QString scope = m_props->item(row, 0)->data(Qt::UserRole + 1).toString();
    const QString text = m_props->item(row, 1)->text();
    QString refusal;
    // While the model applies the edit, its changed signal may call refreshProps. The flag makes a
    // rebuild wait instead of deleting this row's items.
    m_editing = true;
    if (scope == QLatin1String("object")) refusal = m_model->setSelectionProp(key, text);
    else if (scope == QLatin1String("band")) refusal = m_model->setBandProp(m_model->currentBand(), key, text);
    else refusal = m_model->setPageProp(key, text);
    m_editing = false;
    // A refused edit changes nothing, so the cell still shows the typed text. The queued refresh
    // finds the same rows and writes the model's value back. It is queued so the cell is not
    // rewritten inside its own cellChanged.
    if (!refusal.isEmpty()) {
        // The value stays as it was.
        QMetaObject::invokeMethod(this, [this] { refreshProps(); }, Qt::QueuedConnection);
        showRefusal(refusal);
    }
}

// ---------------------------------------------------------------- variables and fields

void ReportDesigner::refreshVariables()
{
    // The same count updates the texts in place, which keeps the current cell. A different count
    // refills every row and keeps the current row if it still exists.
    m_filling = true;
    const auto &vars = m_model->templ().variables;
    if (m_vars->rowCount() == vars.size()) {
        for (int i = 0; i < vars.size(); ++i) {
            if (m_vars->item(i, 0)->text() != vars[i].first) m_vars->item(i, 0)->setText(vars[i].first);
            if (m_vars->item(i, 1)->text() != vars[i].second) m_vars->item(i, 1)->setText(vars[i].second);
        }
    } else {
        const int current = m_vars->currentRow();
        m_vars->setRowCount(int(vars.size()));
        for (int i = 0; i < vars.size(); ++i) {
            m_vars->setItem(i, 0, new QTableWidgetItem(vars[i].first));
            m_vars->setItem(i, 1, new QTableWidgetItem(vars[i].second));
        }
        // After deleting the last of three variables, the current row 2 is out of range for two
        // rows and is not restored.
        if (current >= 0 && current < vars.size()) m_vars->setCurrentCell(current, 0);
    }
    m_filling = false;
    // The template's variables are also listed in the field tree, so it is rebuilt too.
    refreshFields();
}

void ReportDesigner::variableEdited(int row, int column)
{
    // A refusal leaves the template unchanged. The queued refresh then finds the same count and
    // puts back the old name or value.
    const QString text = m_vars->item(row, column)->text();
    const QString refusal = column == 0 ? m_model->renameVariable(row, text) : m_model->setVariableValue(row, text);
    if (!refusal.isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { refreshVariables(); }, Qt::QueuedConnection);
        showRefusal(refusal);
    }
}

void ReportDesigner::refreshFields()
{
    // The tree is rebuilt from scratch each time. Entries with an empty insert text are only
    // enabled, so they cannot be selected or dragged.
    m_fields->clear();
    const auto item = [](QTreeWidgetItem *parent, const QString &caption, const QString &insert) {
        auto *it = new QTreeWidgetItem(parent, {caption});
        it->setData(0, Qt::UserRole, insert);
        if (insert.isEmpty()) it->setFlags(Qt::ItemIsEnabled);
        return it;
    };
    const ReportTemplate &t = m_model->templ();
    TemplateInfo all = m_info;
    // Only the local copy takes in what the template uses; m_info keeps just the program's side.
    all.merge(templateUses(t));

    auto *program = new QTreeWidgetItem(m_fields, {QStringLiteral("程序变量")});
    program->setFlags(Qt::ItemIsEnabled);
    for (const QString &v : m_info.variables) item(program, v, QLatin1Char('[') + v + QLatin1Char(']'));
    auto *own = new QTreeWidgetItem(m_fields, {QStringLiteral("报表变量")});
    own->setFlags(Qt::ItemIsEnabled);
    for (const auto &v : t.variables) item(own, v.first, QLatin1Char('[') + v.first + QLatin1Char(']'));
    // Variables the texts use that neither side defines.
    for (const QString &v : all.variables) {
        // Checked case-insensitively against both the program's and the template's variables.
        // Unknown names are listed under the program group.
        bool known = m_info.variables.contains(v, Qt::CaseInsensitive);
        for (const auto &tv : t.variables) known |= tv.first.compare(v, Qt::CaseInsensitive) == 0;
        if (!known) item(program, v, QLatin1Char('[') + v + QLatin1Char(']'));
    }
    // Datasets come from the program and from the template's own uses together.
    for (const TemplateDataset &d : all.datasets) {
        auto *ds = new QTreeWidgetItem(m_fields, {QStringLiteral("数据集 %1").arg(d.name)});
        ds->setFlags(Qt::ItemIsEnabled);
        ds->setData(0, Qt::UserRole + 1, d.name);
        for (const QString &f : d.fields) item(ds, f, QStringLiteral("[%1.%2]").arg(d.name, f));
    }
    auto *sys = new QTreeWidgetItem(m_fields, {QStringLiteral("系统字段")});
    sys->setFlags(Qt::ItemIsEnabled);
    // The fixed system fields, inserted as "[#line]" and so on.
    for (const char *s : {"#line", "#page", "#pages", "#date", "#time"})
        item(sys, QString::fromLatin1(s), QStringLiteral("[%1]").arg(QString::fromLatin1(s)));
    m_fields->expandAll();
}

// ---------------------------------------------------------------- commands

void ReportDesigner::copy()
{
    // An empty copy leaves both the clipboard and the kept copy as they were.
    const QByteArray data = m_model->copySelection();
    if (data.isEmpty()) return;
    // The kept copy lets a paste work when the clipboard is unavailable or holds other content.
    // The clipboard takes the mime object; without a clipboard it is deleted here.
    m_clip = data;
    auto *mime = new QMimeData;
    mime->setData(DesignModel::mimeType(), data);
    if (QClipboard *c = QApplication::clipboard()) c->setMimeData(mime);
    else delete mime;
}

void ReportDesigner::pasteClip()
{
    // Clipboard data of this mime type wins, so objects copied in another designer window paste
    // here as well. Otherwise the last copy from this window is used.
    QByteArray data;
    if (const QClipboard *c = QApplication::clipboard())
        if (const QMimeData *m = c->mimeData()) data = m->data(DesignModel::mimeType());
    if (data.isEmpty()) data = m_clip;
    int band = m_model->currentBand();
    // With a selection, the paste goes into the band of the first selected object rather than the
    // current band.
    if (!m_model->selection().isEmpty()) band = m_model->selection().first().band;
    showRefusal(m_model->paste(data, band));
}

// Moving the current index away commits and closes an open cell editor. Its cellChanged then runs
// the edit before a save or close reads the template.
void ReportDesigner::commitTyping()
{
    // A value still being typed in the property or variable list counts:
    // leaving its cell hands it to the template.
    for (QTableWidget *t : {m_props, m_vars})
        if (t->currentIndex().isValid() && t->indexWidget(t->currentIndex())) t->setCurrentIndex(QModelIndex());
}

// A fresh built-in start has empty snapshot bytes. If the file has appeared since, the bytes
// differ and the operator is asked. A file deleted since opening is simply written again without a
// question.
bool ReportDesigner::save()
{
    commitTyping();
    // Another workstation (or an editor) saved the file since it was opened
    // here: overwriting it loses that work unless the operator wants it so.
    if (QFileInfo::exists(m_path)) {
        const QByteArray now = fileBytes(m_path);
        if (now != m_onDisk
            && !Msg::yesNo(QStringLiteral("报表文件%1在打开后已被修改（可能是其他工作站保存的），是否用当前的设计覆盖它？")
                               .arg(QDir::toNativeSeparators(m_path))))
            return false; // the edits stay open
    }
    // Writes the template in memory, including edits just committed by commitTyping.
    const QString failure = writeTemplateFile(m_path, m_model->templ());
    if (!failure.isEmpty()) {
        Msg::info(failure);
        return false;
    }
    // Re-reads the file so the next save compares against what this window wrote.
    m_onDisk = fileBytes(m_path);
    m_model->markSaved();
    updateTitle();
    return true;
}

// Previews the template in memory, not the file. A ReportError while preparing it is shown and the
// designer stays as it was.
void ReportDesigner::preview()
{
    Report rep;
    try {
        const PreparedReport pages = prepareTemplatePreview(rep, m_model->templ(), m_file);
        ReportOutput *out = setReportOutput(nullptr);
        setReportOutput(out);
        if (out) out->preview(rep, pages, this);
        else showReportPreview(rep, pages, this);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

// The canvas, the dialog, the scroll area, any tool button, or no focus at all counts as the
// canvas. A table editor does not, so arrows, Delete and Ctrl+C there act on its text.
bool ReportDesigner::canvasHasFocus() const
{
    QWidget *f = QApplication::focusWidget();
    return !f || f == m_canvas || f == this || f == m_scroll || f->inherits("QToolButton");
}

// key is set to 0 exactly for the keys handled here.
void ReportDesigner::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    if (key == Qt::Key_Escape && m_canvas->tool()) {
        m_canvas->setTool(std::nullopt); // Esc drops the tool before it closes the window
        key = 0;
        return;
    }
    // Ctrl+S is taken before the focus check, so it also saves while typing in a table; save()
    // commits that typing first.
    if (ctrl && key == Qt::Key_S) {
        save();
        key = 0;
        return;
    }
    if (!canvasHasFocus()) return; // typing in the property and variable lists
    if (ctrl && key == Qt::Key_Z) m_model->undoStack()->undo();
    else if (ctrl && key == Qt::Key_Y) m_model->undoStack()->redo();
    else if (ctrl && key == Qt::Key_C) copy();
    else if (ctrl && key == Qt::Key_V) pasteClip();
    else if (key == Qt::Key_Delete) m_model->deleteSelection();
    else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // One grid step, a tenth of a millimetre with Ctrl or without snapping.
        const double step = ctrl || !m_canvas->snap() ? 0.1 : m_canvas->gridStep();
        const double dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const double dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        // Without a selection the arrow key is left unhandled, and key is not cleared.
        if (m_model->selection().isEmpty()) return;
        m_model->moveSelection(dx, dy, true);
    } else {
        return;
    }
    key = 0;
}

// Close, Esc and reject all end here. A hidden window closes without questions.
void ReportDesigner::done(int r)
{
    if (isVisible()) commitTyping();
    if (isVisible() && m_model->isModified()) {
        // Yes saves, and a failed save or a declined overwrite keeps the window open. No closes
        // and drops the edits. Any other answer keeps the window open.
        switch (Msg::yesNoCancel(QStringLiteral("报表已修改，是否保存？"))) {
        case Msg::Answer::Yes:
            if (!save()) return; // the edits stay open
            break;
        case Msg::Answer::No: break;
        default: return;
        }
    }
    HvForm::done(r);
}

// Returns false only when the template could not be read, after showing why. Otherwise it returns
// true after the modal run, whether or not anything was saved, and the designer is deleted when
// the function returns.
bool designReport(const QString &path, QWidget *parent, const std::optional<ReportTemplate> &builtIn)
{
    std::unique_ptr<ReportDesigner> d;
    try {
        d = std::make_unique<ReportDesigner>(path, builtIn, parent);
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return false;
    }
    d->showModal();
    return true;
}
