/*
 * Shows a Dataset as a table whose columns are GridColumn entries, through the grid's
 * RowFilterModel, which filters and sorts the dataset's rows. GridModel turns each shown row and
 * column into cell data, GridDelegate supplies a typed editor per column, and GridBands and
 * GridFooter paint strips above and below the table at the header's section positions. Column
 * widths are either fitted to the viewport or kept as set or dragged, and a reentrancy counter
 * (m_applying) tells the grid's own resizes apart from the operator's. Footer summaries are
 * recomputed on every row change, the current row is kept in step with the dataset's in both
 * directions, and layouts go to and from an INI file or a workbook export.
 */
#include "ui/data_grid.h"
#include "base/workbook/workbook_writer.h"
#include "base/workbook/workbook.h"
#include "ui/date_box.h"
#include "base/workbook/sheet_extras.h"
#include "base/text_safe.h"
#include "ui/keyed_combo.h"

#include <QAbstractTableModel>
#include <QDateEdit>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QHelpEvent>
#include <QToolTip>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// ---------------------------------------------------------------- model

// The grid's columns over the rows shown (the grid's RowFilterModel): one
// column per GridColumn, formatted; every change of the rows passes on.
class GridModel : public QAbstractTableModel {
public:
    // Forwards every change of the row model so the table never reads rows the filter model has
    // already dropped; resets and layout changes both become resets of this model.
    explicit GridModel(DataGrid *g) : QAbstractTableModel(g), m_g(g)
    {
        RowFilterModel *rows = g->m_rows;
        auto begin = [this] {
            // m_resetting counts nested begins so only the outermost one opens a reset. For
            // example, a reset inside a layout change gives 0→1 (beginResetModel), 1→2, then 2→1
            // (nothing), then 1→0 (endResetModel).
            if (m_resetting++ == 0) beginResetModel();
        };
        auto end = [this] {
            // The count test makes an end that had no matching begin do nothing.
            if (m_resetting > 0 && --m_resetting == 0) {
                endResetModel();
                // Runs only after the reset has closed, so the table already holds the new rows
                // when rowsReset refits the columns and re-syncs the current row.
                m_g->rowsReset();
            }
        };
        connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(rows, &QAbstractItemModel::modelReset, this, end);
        connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
        connect(rows, &QAbstractItemModel::layoutChanged, this, end);
        // The grid is flat, so rows are inserted and removed under the root whatever parent the
        // row model reports.
        connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        connect(rows, &QAbstractItemModel::rowsInserted, this, [this] {
            endInsertRows();
            // Sums depend on which rows are shown, so every insert and removal recomputes the
            // footer.
            m_g->recalcFooter();
        });
        connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
        connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] {
            endRemoveRows();
            m_g->recalcFooter();
        });
        connect(rows, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &tl, const QModelIndex &br) {
            // A changed field can alter any column's text, so every column of the changed rows is
            // refreshed. The zero-column guard keeps index(..., -1) from producing an invalid
            // index.
            if (columnCount() > 0) emit dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
            m_g->recalcFooter();
        });
    }
    // A valid parent means a cell, and cells have no children in a flat table.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_g->rowCount(); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_g->m_cols.size()); }

    QVariant data(const QModelIndex &idx, int role) const override
    {
        // With no dataset (for example after it was destroyed) every cell is empty.
        if (!idx.isValid() || !m_g->m_ds) return {};
        // The view row maps through the filter and sort to a dataset row; -1 means there is no
        // such row.
        const int row = m_g->rowAt(idx.row());
        if (row < 0) return {};
        const GridColumn &col = m_g->m_cols[idx.column()];
        // f is -1 when the column's field is not in the dataset, as with a column added from a
        // layout file. Such cells have no edit value and no check state.
        const int f = m_g->fieldIndex(idx.column());
        switch (role) {
        case Qt::DisplayRole:
            // A check column draws only its check box, so it has no text and no tooltip.
            if (col.check) return {};
            return m_g->displayText(row, idx.column());
        case Qt::ToolTipRole: {
            // A text its column cuts shows whole in its tooltip (a long status).
            if (col.check) return {};
            const QString t = m_g->displayText(row, idx.column());
            // Leaves 8 pixels for the cell's padding. For example, in a column 100 wide the room
            // is 92, so a text 120 pixels wide gets a tooltip and one 80 wide does not.
            const int room = m_g->m_table->columnWidth(idx.column()) - 8;
            return m_g->m_table->fontMetrics().horizontalAdvance(t) > room ? QVariant(t) : QVariant();
        }
        case Qt::EditRole:
            // Editors and setData work on the raw dataset value, not the formatted text.
            return f >= 0 ? m_g->m_ds->valueAt(row, f) : QVariant();
        case Qt::CheckStateRole:
            if (!col.check || f < 0) return {};
            // Checked when the numeric value is non-zero or the stored text is exactly "True";
            // anything else is unchecked.
            return m_g->m_ds->numAt(row, f) != 0 || m_g->m_ds->textAt(row, f) == QLatin1String("True") ? Qt::Checked
                                                                                                        : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            // An explicit column alignment wins; otherwise numeric columns align right and others
            // left, always centred vertically.
            if (col.align) return int(col.align | Qt::AlignVCenter);
            return int((m_g->isNumericColumn(idx.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
        case Qt::FontRole: {
            if (!m_g->m_styler && !m_g->m_cellStyler) return {};
            // The cell styler is asked first, and the row styler is used only when the cell styler
            // returns a null style. Bold is the grid's own font made bold.
            RowStyle s = m_g->m_cellStyler ? m_g->m_cellStyler(*m_g->m_ds, row, col.field) : RowStyle();
            if (s.isNull() && m_g->m_styler) s = m_g->m_styler(*m_g->m_ds, row);
            if (role == Qt::ForegroundRole && s.foreground.isValid()) return s.foreground;
            if (role == Qt::BackgroundRole && s.background.isValid()) return s.background;
            if (role == Qt::FontRole && s.bold) {
                QFont fnt = m_g->font();
                fnt.setBold(true);
                return fnt;
            }
            return {};
        }
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Only horizontal captions are given; there are no row headers.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_g->m_cols.size())
            return m_g->m_cols[section].caption;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        // Every cell can be selected. Only editable grids make cells editable, and only in columns
        // with an editor.
        Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (!idx.isValid()) return fl;
        const GridColumn &col = m_g->m_cols[idx.column()];
        if (m_g->m_editable && col.editor != GridColumn::Editor::None) {
            // Check columns become user-checkable rather than editable, so a click toggles them
            // through setData with CheckStateRole instead of opening an editor.
            if (col.check || col.editor == GridColumn::Editor::Check) fl |= Qt::ItemIsUserCheckable;
            else fl |= Qt::ItemIsEditable;
        }
        return fl;
    }

    bool setData(const QModelIndex &idx, const QVariant &value, int role) override
    {
        if (!idx.isValid()) return false;
        const GridColumn &col = m_g->m_cols[idx.column()];
        QVariant v = value;
        // A check toggle is written as 1 or 0; any role other than check state or edit is refused.
        if (role == Qt::CheckStateRole) v = (value.toInt() == Qt::Checked) ? 1 : 0;
        else if (role != Qt::EditRole) return false;
        // Passes the view row on; setCellValue maps it to the dataset row, runs the validator and
        // writes.
        return m_g->setCellValue(idx.row(), col.field, v);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // Sorts by the column's field; an index outside the columns is ignored.
        if (column >= 0 && column < m_g->m_cols.size()) m_g->sortBy(m_g->m_cols[column].field, order);
    }

    // The columns changed (not the rows).
    void resetAll()
    {
        // An empty reset is enough to make the view ask again for the column count and the
        // captions.
        beginResetModel();
        endResetModel();
    }
    // qMax keeps the range valid when there are no columns: it becomes 0..0.
    void headersChanged() { emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1)); }

private:
    DataGrid *m_g;
    // Depth of nested reset and layout brackets coming from the row model; see the constructor.
    int m_resetting = 0;
};

// ---------------------------------------------------------------- footer

// The band row over the header: one caption over each run of neighbouring
// shown columns (screen order) that name the same band; hidden columns leave
// their band, a band whose columns are all hidden is not drawn.
class GridBands : public QWidget {
public:
    // One text line plus 8 pixels, the same height as the footer.
    explicit GridBands(DataGrid *g) : QWidget(g), m_g(g) { setFixedHeight(fontMetrics().height() + 8); }
    bool hasContent() const
    {
        for (const GridColumn &c : m_g->m_cols)
            if (!c.band.isEmpty()) return true;
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        QHeaderView *h = m_g->m_table->horizontalHeader();
        // Left edge of the table's viewport in band coordinates, mapped as the footer does it.
        // Adding it to a section's viewport position, which already allows for horizontal
        // scrolling, gives the band x.
        const int x0 = m_g->m_table->viewport()->mapTo(m_g, QPoint(0, 0)).x() - x();
        QString band;
        int left = 0, right = 0;
        // Draws the run gathered so far; an empty run (right not past left), as before the first
        // column, draws nothing. A run with no band name still gets its frame.
        auto flush = [&] {
            if (right <= left) return;
            const QRect r(x0 + left, 0, right - left, height());
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (!band.isEmpty()) p.drawText(r, Qt::AlignCenter, band);
        };
        // Walks visual positions so runs follow the screen order of moved columns, not the logical
        // order.
        for (int v = 0; v < h->count(); ++v) {
            const int i = h->logicalIndex(v);
            if (i < 0 || i >= m_g->m_cols.size() || h->isSectionHidden(i)) continue;
            const int pos = h->sectionViewportPosition(i);
            // A run ends when the band name changes or the column does not start where the last
            // one ended. For example, A and B in band X followed by C with no band give one box
            // captioned X over A and B, and an empty box over C.
            if (m_g->m_cols[i].band != band || pos != right) {
                flush();
                band = m_g->m_cols[i].band;
                left = pos;
            }
            right = pos + h->sectionSize(i);
        }
        flush();
    }

private:
    DataGrid *m_g;
};

// Footer strip under the table: it paints each shown column's summary text from m_footerTexts in
// that column's section and shows the whole text as a tooltip for the column under the pointer.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid *g) : QWidget(g), m_g(g)
    {
        // One text line plus 8 pixels of padding.
        setFixedHeight(fontMetrics().height() + 8);
    }
    bool hasContent() const
    {
        for (const GridColumn &c : m_g->m_cols)
            if (c.footer != GridColumn::Summary::None) return true;
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QHeaderView *h = m_g->m_table->horizontalHeader();
        // The table's viewport and the footer are both inside the grid: map
        // through the grid (mapTo only maps to an ancestor).
        const int x0 = m_g->m_table->viewport()->mapTo(m_g, QPoint(0, 0)).x() - x();
        // Walks logical columns and takes each one's place from the header, so moved columns still
        // line up.
        for (int i = 0; i < m_g->m_cols.size(); ++i) {
            if (h->isSectionHidden(i)) continue;
            // Texts are keyed by field name; a column without a summary gets an empty framed cell.
            const QString t = m_g->m_footerTexts.value(m_g->m_cols[i].field);
            const QRect r(x0 + h->sectionViewportPosition(i), 0, h->sectionSize(i), height());
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (t.isEmpty()) continue;
            // Never a cut number: a text wider than its column (narrowed by
            // the user) shows its end after a visible ellipsis; the tooltip
            // holds the whole value.
            const QRect inner = r.adjusted(3, 0, -3, 0);
            // Text is inset 3 pixels on each side; for example, a section 60 wide leaves 54 pixels
            // for the text.
            const QString shown = fontMetrics().horizontalAdvance(t) > inner.width()
                                      ? fontMetrics().elidedText(t, Qt::ElideLeft, inner.width())
                                      : t;
            p.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, shown);
        }
    }
    bool event(QEvent *e) override
    {
        // Tooltip events are answered here, showing the text of the column under the pointer or
        // hiding any tooltip, and are reported as handled so the default tooltip does not also
        // run.
        if (e->type() == QEvent::ToolTip) {
            auto *he = static_cast<QHelpEvent *>(e);
            const QString t = textAt(he->pos().x());
            if (t.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(he->globalPos(), t, this);
            return true;
        }
        return QWidget::event(e);
    }

public:
    // The whole footer text of the column under x (footer coordinates).
    QString textAt(int x) const
    {
        QHeaderView *h = m_g->m_table->horizontalHeader();
        const int x0 = m_g->m_table->viewport()->mapTo(m_g, QPoint(0, 0)).x() - this->x();
        // logicalIndexAt takes viewport coordinates, hence subtracting x0. Past the last column it
        // returns -1, giving an empty text.
        const int i = h->logicalIndexAt(x - x0);
        return i < 0 || i >= m_g->m_cols.size() ? QString() : m_g->m_footerTexts.value(m_g->m_cols[i].field);
    }

private:
    DataGrid *m_g;
};

// ---------------------------------------------------------------- editors

namespace {
// Creates an editor per column kind (text, number, keyed combo or date), fills it from the
// dataset's text and writes back a value shaped for that kind.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid *g) : QStyledItemDelegate(g), m_g(g) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        // columnAt takes the model column, which is the logical column, not the screen position.
        const GridColumn &c = m_g->columnAt(idx.column());
        switch (c.editor) {
        case GridColumn::Editor::Text: {
            auto *e = new QLineEdit(parent);
            // A maxLength of 0 or less leaves the line edit's default limit.
            if (c.maxLength > 0) e->setMaxLength(c.maxLength);
            return e;
        }
        case GridColumn::Editor::Number: {
            auto *e = new QLineEdit(parent);
            auto *v = new QDoubleValidator(e);
            v->setNotation(QDoubleValidator::StandardNotation);
            v->setLocale(QLocale::c());
            // A negative decimals setting leaves the validator's default.
            if (c.decimals >= 0) v->setDecimals(c.decimals);
            e->setValidator(v);
            e->setAlignment(Qt::AlignRight);
            return e;
        }
        case GridColumn::Editor::Combo: {
            auto *e = new KeyedCombo(parent);
            for (int i = 0; i < c.comboItems.size(); ++i) {
                // Captions pair with keys by index; captions past the last key are added as plain
                // text.
                if (i < c.comboKeys.size()) e->addKeyed(c.comboItems[i], c.comboKeys[i]);
                else e->addText(c.comboItems[i]);
            }
            return e;
        }
        case GridColumn::Editor::Date: {
            auto *e = new DateBox(parent);
            // The same fixed date picture is used to parse in setEditorData and to write in
            // setModelData.
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
            return e;
        }
        default: return QStyledItemDelegate::createEditor(parent, opt, idx);
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &idx) const override
    {
        const GridColumn &c = m_g->columnAt(idx.column());
        const int row = m_g->rowAt(idx.row());
        // An editor in a column whose field is missing starts empty.
        const QString text = m_g->dataset()->hasField(c.field) ? m_g->dataset()->textAt(row, c.field) : QString();
        if (auto *e = qobject_cast<QLineEdit *>(editor)) e->setText(text);
        else if (auto *e = qobject_cast<KeyedCombo *>(editor)) {
            // Keyed columns store keys, so the key is looked up first, then the caption; -1 when
            // neither matches leaves nothing chosen.
            int i = c.comboKeys.isEmpty() ? e->indexOfText(text) : e->indexOfKey(text);
            if (i < 0) i = e->indexOfText(text);
            e->setCurrentIndex(i);
        } else if (auto *e = qobject_cast<QDateEdit *>(editor)) {
            // Only the first 10 characters are parsed, so a value with a time part still gives its
            // date. A text that does not parse opens at today.
            QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
            e->setDate(d.isValid() ? d : QDate::currentDate());
        } else QStyledItemDelegate::setEditorData(editor, idx);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &idx) const override
    {
        const GridColumn &c = m_g->columnAt(idx.column());
        QVariant v;
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            if (c.editor == GridColumn::Editor::Number) {
                const QString t = e->text().trimmed();
                // An emptied number field is written as 0.0, not as null.
                v = t.isEmpty() ? QVariant(0.0) : QVariant(t.toDouble());
            } else v = e->text();
        } else if (auto *e = qobject_cast<KeyedCombo *>(editor)) {
            // A keyed combo writes the key, not the caption; displayText maps the key back to the
            // caption for display.
            v = c.comboKeys.isEmpty() ? e->currentText() : e->currentKey();
        } else if (auto *e = qobject_cast<QDateEdit *>(editor)) {
            v = e->date().toString(QStringLiteral("yyyy-MM-dd"));
        } else {
            QStyledItemDelegate::setModelData(editor, model, idx);
            return;
        }
        // Goes through GridModel::setData as an edit, so the cell validator applies.
        model->setData(idx, v, Qt::EditRole);
    }

private:
    DataGrid *m_g;
};
} // namespace

// ---------------------------------------------------------------- formats

void applyColumnFormat(GridColumn &c, const NumberFormat &f)
{
    // Copies only the parts of a NumberFormat that are set: an empty picture or negative decimals
    // leave the column as it is. The currency flag turns only a Text editor into a Number editor.
    if (!f.displayFormat.isEmpty()) c.displayFormat = f.displayFormat;
    if (f.decimals >= 0) c.decimals = f.decimals;
    if (f.currencyEditor && c.editor == GridColumn::Editor::Text) c.editor = GridColumn::Editor::Number;
}

void applyFooterFormat(GridColumn &c, const NumberFormat &f)
{
    // The footer takes only the picture, and only when one is set.
    if (!f.displayFormat.isEmpty()) c.footerFormat = f.displayFormat;
}

// ---------------------------------------------------------------- grid

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    // The row model must exist first, because GridModel's constructor connects to m_rows.
    m_rows = new RowFilterModel(this);
    m_table = new QTableView(this);
    m_model = new GridModel(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new GridDelegate(this));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing until setEditable turns it on.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting stays off; header clicks go through sortBy, so the order lives in
    // RowFilterModel.
    m_table->setSortingEnabled(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height of one text line plus 6 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_footer = new GridFooter(this);
    m_footer->setObjectName(QStringLiteral("gridFooter"));
    m_footer->hide();
    m_bands = new GridBands(this);
    m_bands->hide();

    // Viewport resizes reach eventFilter, which refits columns under automatic width.
    m_table->viewport()->installEventFilter(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // With no margins or spacing the bands, table and footer sit edge to edge, so the strips line
    // up with the header.
    lay->setSpacing(0);
    lay->addWidget(m_bands);
    lay->addWidget(m_table);
    lay->addWidget(m_footer);

    QHeaderView *h = m_table->horizontalHeader();
    connect(h, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical < 0 || logical >= m_cols.size()) return;
        const QString f = m_cols[logical].field;
        // Clicking the column already sorted ascending sorts it descending; any other click sorts
        // ascending. For example, clicking Price three times gives ascending, descending,
        // ascending.
        Qt::SortOrder o = (m_rows->sortField() == f && m_rows->sortFieldOrder() == Qt::AscendingOrder)
                              ? Qt::DescendingOrder
                              : Qt::AscendingOrder;
        sortBy(f, o);
    });
    auto repaintFooter = [this] {
        m_footer->update();
        m_bands->update();
    };
    // Both strips draw at header positions, so any resize, move or horizontal scroll repaints
    // them.
    connect(h, &QHeaderView::sectionResized, this, repaintFooter);
    // A width the operator drags (automatic width off) is the column's width
    // from then on, so refilling, filtering or sorting the rows keeps it.
    connect(h, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // m_applying is non-zero while the grid sizes sections itself, and automatic width owns
        // all widths, so only a drag in fixed-width mode is stored.
        if (m_applying || m_autoWidth || size <= 0 || logical < 0 || logical >= m_cols.size()) return;
        m_cols[logical].width = size;
        m_cols[logical].widthKept = true;
    });
    connect(h, &QHeaderView::sectionMoved, this, repaintFooter);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &idx) {
        const int row = rowAt(idx.row());
        const GridColumn &c = m_cols[idx.column()];
        // In an editable column the double click opens the editor, so no row double-click is
        // reported.
        if (m_editable && c.editor != GridColumn::Editor::None) return;
        if (row >= 0) emit rowDoubleClicked(row);
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // No menu is shown until popupMenu has created one with actions. popupAboutToShow is
        // emitted first so listeners can adjust the actions.
        if (!m_menu || m_menu->isEmpty()) return;
        emit popupAboutToShow();
        m_menu->popup(m_table->viewport()->mapToGlobal(pos));
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &) {
                // m_syncing stops the loop this would start: syncCurrentFromDataset moves the
                // table's current index, which lands here again.
                if (m_syncing || !m_ds) return;
                const int row = rowAt(cur.row());
                if (row < 0) return;
                m_syncing = true;
                m_ds->setCurrentRow(row);
                m_syncing = false;
                // Reported with the dataset row, not the view row.
                emit currentRowChanged(row);
            });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(Dataset *ds)
{
    // Drops every connection from the old dataset to this grid before taking the new one.
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (ds) {
        connect(ds, &Dataset::currentChanged, this, [this](int) { syncCurrentFromDataset(); });
        connect(ds, &QObject::destroyed, this, [this] {
            m_ds = nullptr; // shows no rows from here on
            // The model is reset so the view re-reads everything, which now returns empty cells.
            m_model->resetAll();
        });
    }
    // The row model follows the same dataset; a null dataset gives it no rows.
    m_rows->setDataset(ds, ds ? &ds->rows() : nullptr);
}

// The returned reference points into m_cols, so it stays valid only until m_cols changes again,
// for example by the next addColumn.
GridColumn &DataGrid::addColumn(const QString &field, const QString &caption, int width)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    m_cols.push_back(c);
    columnsChanged();
    return m_cols.last();
}

GridColumn *DataGrid::column(const QString &field)
{
    // Matches field names case-insensitively and returns the first match; null when none matches.
    for (GridColumn &c : m_cols)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const GridColumn *DataGrid::column(const QString &field) const
{
    for (const GridColumn &c : m_cols)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// -1 when there is no dataset or it has no such field.
int DataGrid::fieldIndex(int c) const { return m_ds ? m_ds->fieldIndex(m_cols[c].field) : -1; }

namespace {
// Counter guard: every nested use adds one and its destructor takes it off, even when unwinding. A
// non-zero m_applying marks section resizes as the grid's own.
struct Applying {
    explicit Applying(int &n) : n(n) { ++n; }
    ~Applying() { --n; }
    int &n;
};
} // namespace

// The model reset comes first so the view knows the new column count before applyColumns hides and
// sizes sections by index; the footer is recomputed last.
void DataGrid::columnsChanged()
{
    Applying applying(m_applying);
    m_model->resetAll();
    applyColumns();
    recalcFooter();
}

namespace {
// Rows whose values a column's width is fitted to, and the most a value (not
// the caption) may widen a column: a long name elides past it.
constexpr int kSampleRows = 40;
constexpr int kValueWidthCap = 320;
} // namespace

int DataGrid::columnNeed(int c) const
{
    const GridColumn &col = m_cols[c];
    // A kept width (set, dragged or loaded) is the need as it stands, with no measuring.
    if (col.widthKept) return col.width;
    // the caption with the header's margins and the sort indicator
    QStyleOptionHeader opt;
    opt.initFrom(m_table->horizontalHeader());
    // Two header margins plus 14 pixels for the sort indicator.
    const int margin = 2 * m_table->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt) + 14;
    const QFontMetrics hf = m_table->horizontalHeader()->fontMetrics();
    int caption = 0;
    // A caption with line breaks needs only its widest line.
    for (const QString &line : col.caption.split(QLatin1Char('\n'))) caption = qMax(caption, hf.horizontalAdvance(line) + margin);
    int values = 0;
    if (!col.check) {
        const QFontMetrics cf = m_table->fontMetrics();
        // Only the first 40 shown rows are measured, in view order, with 10 pixels of padding.
        const int shown = qMin(rowCount(), kSampleRows);
        for (int v = 0; v < shown; ++v) values = qMax(values, cf.horizontalAdvance(displayText(rowAt(v), c)) + 10);
        const QString foot = m_footerTexts.value(col.field);
        if (!foot.isEmpty()) values = qMax(values, m_footer->fontMetrics().horizontalAdvance(foot) + 8);
        // Values may widen the column to at most the larger of its width and 320. For example,
        // with width 80 a 500-pixel value counts as 320; with width 400 the cap is 400.
        values = qMin(values, qMax(col.width, kValueWidthCap));
    }
    // Never narrower than the column's own width.
    return qMax(col.width, qMax(caption, values));
}

int DataGrid::columnNeed(const QString &field) const
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].field.compare(field, Qt::CaseInsensitive) == 0) return columnNeed(i);
    // 0 when no column has that field.
    return 0;
}

// Automatic width: every shown column at least its need, the room left over
// shared in proportion to the needs.
void DataGrid::fitColumns()
{
    // Guards against a call from inside itself, such as through the viewport resize filter while
    // sections are resized.
    if (m_fitting) return;
    m_fitting = true;
    QHeaderView *h = m_table->horizontalHeader();
    QVector<int> need(m_cols.size(), 0);
    int total = 0, last = -1;
    for (int i = 0; i < m_cols.size(); ++i) {
        if (!m_cols[i].visible) continue;
        need[i] = columnNeed(i);
        total += need[i];
        last = i;
    }
    const int room = m_table->viewport()->width();
    int given = 0;
    for (int i = 0; i < m_cols.size(); ++i) {
        if (!m_cols[i].visible) continue;
        int w = need[i];
        // Spare room is shared in proportion to the needs, and the last shown column takes what is
        // left so rounding leaves no gap. For example, needs 100, 150 and 50 in a 600-pixel
        // viewport give 200, 300 and 100. When the needs fill the room, each column gets its need
        // and the table scrolls.
        if (total > 0 && total < room) w = i == last ? room - given : int(qint64(need[i]) * room / total);
        given += w;
        h->resizeSection(i, w);
    }
    m_fitting = false;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only under automatic width; Applying marks the resizes as the grid's own.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize && m_autoWidth) {
        Applying applying(m_applying);
        fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::applyColumns()
{
    QHeaderView *h = m_table->horizontalHeader();
    // Interactive sections let the operator drag widths.
    h->setSectionResizeMode(QHeaderView::Interactive);
    for (int i = 0; i < m_cols.size(); ++i) {
        m_table->setColumnHidden(i, !m_cols[i].visible);
        // In fixed mode each shown column is sized to its need; hidden ones are left as they are.
        if (!m_autoWidth && m_cols[i].visible) h->resizeSection(i, columnNeed(i));
    }
    if (m_autoWidth) fitColumns();
    // Each strip is shown only when at least one column has a summary or a band.
    m_footer->setVisible(m_footer->hasContent());
    m_footer->update();
    m_bands->setVisible(m_bands->hasContent());
    m_bands->update();
}

void DataGrid::setColumnVisible(const QString &field, bool on)
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].field.compare(field, Qt::CaseInsensitive) == 0) {
            m_cols[i].visible = on;
            // Every column whose field matches is changed, not only the first.
            m_table->setColumnHidden(i, !on);
        }
    m_footer->update();
}

void DataGrid::setColumnWidth(const QString &field, int width)
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].field.compare(field, Qt::CaseInsensitive) == 0) {
            m_cols[i].width = width;
            // Kept, so later fits and resets use exactly this width.
            m_cols[i].widthKept = true;
            m_table->horizontalHeader()->resizeSection(i, width);
        }
}

int DataGrid::columnWidth(const QString &field) const
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].field.compare(field, Qt::CaseInsensitive) == 0) return m_table->horizontalHeader()->sectionSize(i);
    return 0;
}

QStringList DataGrid::visibleFields() const
{
    QStringList out;
    QHeaderView *h = m_table->horizontalHeader();
    // Screen order, leaving out hidden columns.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (logical >= 0 && logical < m_cols.size() && !h->isSectionHidden(logical)) out << m_cols[logical].field;
    }
    return out;
}

void DataGrid::setEditable(bool on)
{
    m_editable = on;
    // Editing opens by double click, F2, typing or clicking an already selected cell; a read-only
    // grid opens no editor.
    m_table->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::NoEditTriggers);
}

void DataGrid::setMultiSelect(bool on)
{
    m_table->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::setAutoColumnWidth(bool on)
{
    // Setting the same mode again does nothing.
    if (m_autoWidth == on) return;
    QHeaderView *h = m_table->horizontalHeader();
    // Leaving automatic width freezes the widths shown now as kept widths; sections of size 0 keep
    // their stored width.
    if (!on) {
        // Keep the widths the columns have now.
        for (int i = 0; i < m_cols.size(); ++i)
            if (h->sectionSize(i) > 0) {
                m_cols[i].width = h->sectionSize(i);
                m_cols[i].widthKept = true;
            }
    }
    m_autoWidth = on;
    // The refit below must not be taken for operator drags.
    Applying applying(m_applying);
    applyColumns();
}

// Without a dataset there are no rows, and every row mapping gives -1.
int DataGrid::rowCount() const { return m_ds ? m_rows->rowCount() : 0; }
int DataGrid::rowAt(int viewRow) const { return m_ds ? m_rows->datasetRow(viewRow) : -1; }
int DataGrid::viewRowOf(int row) const { return m_ds ? m_rows->rowOfDatasetRow(row) : -1; }
const RowFilter &DataGrid::filter() const { return m_rows->rowFilter(); }
QString DataGrid::sortField() const { return m_rows->sortField(); }

bool DataGrid::isNumericColumn(int c) const
{
    const GridColumn &col = m_cols[c];
    // A display picture or a number editor makes a column numeric whatever its declared type.
    if (!col.displayFormat.isEmpty() || col.editor == GridColumn::Editor::Number) return true;
    if (!m_ds) return false;
    const int f = fieldIndex(c);
    if (f < 0 || f >= m_ds->result().declTypes.size()) return false;
    // Declared types match by prefix, case-insensitively; for example "INTEGER" and
    // "Decimal(10,2)" count as numeric.
    const QByteArray t = m_ds->result().declTypes[f].toLower();
    return t.startsWith("numeric") || t.startsWith("int") || t.startsWith("float") || t.startsWith("double") ||
           t.startsWith("money") || t.startsWith("real") || t.startsWith("decimal");
}

namespace {
// A computed field (no declared type) whose every value is a number.
bool holdsOnlyNumbers(const Dataset *ds, int f)
{
    // Only fields with no declared type qualify. Nulls are skipped, but at least one value is
    // needed, so an all-null field does not count.
    if (!ds || f < 0) return false;
    const ResultSet &rs = ds->result();
    if (f < rs.declTypes.size() && !rs.declTypes[f].isEmpty()) return false;
    bool any = false;
    for (const auto &row : rs.rows) {
        const QVariant &v = row[f];
        if (v.isNull()) continue;
        const int t = v.typeId();
        // Double, LongLong and Int are the only types accepted; any other value type rules the
        // field out.
        if (t != QMetaType::Double && t != QMetaType::LongLong && t != QMetaType::Int) return false;
        any = true;
    }
    return any;
}
} // namespace

QString DataGrid::displayText(int row, int c) const
{
    const int f = fieldIndex(c);
    if (f < 0 || row < 0) return {};
    const GridColumn &col = m_cols[c];
    // A picture formats the number; a null value shows as empty, not as a formatted zero.
    if (!col.displayFormat.isEmpty()) {
        const QVariant v = m_ds->valueAt(row, f);
        if (v.isNull()) return {};
        return formatFloat(col.displayFormat, m_ds->numAt(row, f));
    }
    const QString text = m_ds->textAt(row, f);
    // A keyed column shows the caption whose key matches the stored text; an unknown key shows as
    // the raw text.
    if (!col.comboKeys.isEmpty()) {
        const int i = int(col.comboKeys.indexOf(text));
        if (i >= 0 && i < col.comboItems.size()) return col.comboItems.at(i);
    }
    return text;
}

QString DataGrid::cellText(int viewRow, const QString &field) const
{
    // Takes a view row and a field name; empty when no column has that field.
    for (int c = 0; c < m_cols.size(); ++c)
        if (m_cols[c].field.compare(field, Qt::CaseInsensitive) == 0) return displayText(rowAt(viewRow), c);
    return {};
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> out;
    // Dataset rows in ascending order, not in the order they were selected.
    for (const QModelIndex &i : m_table->selectionModel()->selectedRows()) out << rowAt(i.row());
    std::sort(out.begin(), out.end());
    return out;
}

void DataGrid::selectRows(const QList<int> &rows)
{
    QItemSelection sel;
    for (int r : rows) {
        const int v = viewRowOf(r);
        // Dataset rows the filter hides are skipped; each shown one is selected across all
        // columns.
        if (v >= 0) sel.select(m_model->index(v, 0), m_model->index(v, m_model->columnCount() - 1));
    }
    // The new selection replaces the old one.
    m_table->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

// The rows shown were replaced, filtered or sorted: the header keeps the
// columns' widths, the footer sums the rows now shown, the current row follows
// the dataset's.
void DataGrid::rowsReset()
{
    Applying applying(m_applying);
    applyColumns();
    if (!m_sorting) recalcFooter(); // a new order sums to the same
    syncCurrentFromDataset();
}

void DataGrid::sortBy(const QString &field, Qt::SortOrder order)
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].field.compare(field, Qt::CaseInsensitive) == 0) {
            // Every matching column shows the indicator.
            m_table->horizontalHeader()->setSortIndicatorShown(true);
            m_table->horizontalHeader()->setSortIndicator(i, order);
        }
    // m_sorting tells rowsReset that only the order changed, so the footer need not be recomputed.
    m_sorting = true;
    m_rows->sortByField(field, order);
    m_sorting = false;
}

void DataGrid::clearSort()
{
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    // An empty field name drops the order. m_sorting stays off here, so the footer is recomputed
    // on the reset.
    m_rows->sortByField(QString());
}

void DataGrid::setFilter(const RowFilter &f) { m_rows->setRowFilter(f); }

void DataGrid::syncCurrentFromDataset()
{
    // Ignored while the grid itself is moving the current row.
    if (m_syncing || !m_ds) return;
    const int row = m_ds->currentRow();
    const int v = row >= 0 ? viewRowOf(row) : -1;
    m_syncing = true;
    if (v >= 0) {
        // The matching view row becomes current and is selected as a whole row.
        m_table->selectionModel()->setCurrentIndex(m_model->index(v, 0), QItemSelectionModel::ClearAndSelect |
                                                                             QItemSelectionModel::Rows);
    } else if (rowCount() > 0 && row < 0) {
        // The selection is cleared only when the dataset has no current row at all.
        m_table->selectionModel()->clear();
    }
    m_syncing = false;
    // A row filtered out by the grid: the grid's first row becomes current.
    if (v < 0 && rowCount() > 0 && row >= 0 && !m_syncing) {
        m_syncing = true;
        m_ds->setCurrentRow(rowAt(0));
        m_table->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                             QItemSelectionModel::Rows);
        m_syncing = false;
    }
}

namespace {
// The picture a column's summary is shown with.
QString footerPicture(const GridColumn &col)
{
    // Order of choice: the footer's own picture, then the column's display picture (except for
    // Count), then "0" for Count, else none.
    QString fmt = col.footerFormat;
    if (fmt.isEmpty() && col.footer != GridColumn::Summary::Count) fmt = col.displayFormat;
    if (fmt.isEmpty()) fmt = col.footer == GridColumn::Summary::Count ? QStringLiteral("0") : QString();
    return fmt;
}

// Whether the footer shows its figure: two figures read alike through a
// picture without a digit.
bool footerShowsFigure(const GridColumn &col)
{
    const QString picture = footerPicture(col);
    // Formatting 1 and 2 the same way shows that the picture has no digit to print.
    return formatFloat(picture, 1) != formatFloat(picture, 2);
}
} // namespace

void DataGrid::recalcFooter()
{
    // Cleared first, so with no dataset the footer is empty and no stale figures remain.
    m_footerTexts.clear();
    m_footerValues.clear();
    if (!m_ds) return;
    QVector<int> shown;
    for (int c = 0; c < m_cols.size(); ++c) {
        const GridColumn &col = m_cols[c];
        if (col.footer == GridColumn::Summary::None) continue;
        if (col.footer == GridColumn::Summary::Caption) {
            // A Caption summary is only its prefix text; it stores no value, so footerValue gives
            // 0 for it.
            m_footerTexts.insert(col.field, col.footerPrefix);
            continue;
        }
        const int f = fieldIndex(c);
        double value = 0;
        int n = 0;
        if (col.footer == GridColumn::Summary::Count) {
            // Count is the number of shown rows, whatever the field holds.
            value = rowCount();
        } else if (f >= 0) {
            const ResultSet &rs = m_ds->result();
            double mn = 0, mx = 0;
            auto add = [&](int r) {
                // r is a dataset row number indexing the result set's rows directly.
                const QVariant &v = rs.rows[r][f];
                if (v.isNull()) return;
                const int t = v.typeId();
                // Double and LongLong are read straight from the variant; other types go through
                // the result set's num.
                const double d = t == QMetaType::Double     ? *static_cast<const double *>(v.constData())
                                 : t == QMetaType::LongLong ? double(*static_cast<const qlonglong *>(v.constData()))
                                                            : rs.num(r, f);
                // Nulls are skipped entirely and the first value seeds min and max, so Avg divides
                // by the non-null count. For example, 10, null and 20 give sum 30, avg 15, min 10
                // and max 20.
                if (n == 0) mn = mx = d;
                mn = qMin(mn, d);
                mx = qMax(mx, d);
                value += d;
                ++n;
            };
            // When the filter shows every row, row numbers 0 to count-1 are taken as dataset rows
            // without building a list.
            if (m_rows->showsAll()) {
                for (int r = 0, all = m_rows->rowCount(); r < all; ++r) add(r);
            } else {
                // The list of shown dataset rows is fetched once and shared by all summary
                // columns.
                if (shown.isEmpty()) shown = m_rows->datasetRows();
                for (int r : std::as_const(shown)) add(r);
            }
            // Sum keeps the total. With no values, Avg, Min and Max are all 0.
            if (col.footer == GridColumn::Summary::Avg) value = n ? value / n : 0;
            else if (col.footer == GridColumn::Summary::Min) value = mn;
            else if (col.footer == GridColumn::Summary::Max) value = mx;
        }
        m_footerValues.insert(col.field, value);
        m_footerTexts.insert(col.field, col.footerPrefix + formatFloat(footerPicture(col), value));
    }
    // A column narrower than its footer's text widens to show it whole.
    if (m_autoWidth) {
        // Refit first, then widen any column its footer text still does not fit.
        Applying applying(m_applying);
        fitColumns();
    }
    QHeaderView *h = m_table->horizontalHeader();
    const QFontMetrics fm = m_footer->fontMetrics();
    for (int c = 0; c < m_cols.size(); ++c) {
        const QString t = m_footerTexts.value(m_cols[c].field);
        if (t.isEmpty() || h->isSectionHidden(c)) continue;
        const int need = fm.horizontalAdvance(t) + 8;
        // Only widens, in either width mode, and skips hidden columns. For example, a 60-pixel
        // column whose footer text measures 70 becomes 78 wide.
        if (h->sectionSize(c) < need) h->resizeSection(c, need);
    }
    m_footer->update();
}

QString DataGrid::footerText(const QString &field) const
{
    // The field is matched case-insensitively, then the text is read under the column's own
    // spelling, the key it was stored with.
    for (const GridColumn &c : m_cols)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return m_footerTexts.value(c.field);
    return {};
}

double DataGrid::footerValue(const QString &field) const
{
    for (const GridColumn &c : m_cols)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return m_footerValues.value(c.field);
    return 0;
}

void DataGrid::setRowStyler(std::function<RowStyle(const Dataset &, int)> styler)
{
    m_styler = std::move(styler);
    // Repaints so every visible cell asks again for its colours and font.
    m_table->viewport()->update();
}

void DataGrid::setCellStyler(std::function<RowStyle(const Dataset &, int, const QString &)> styler)
{
    m_cellStyler = std::move(styler);
    m_table->viewport()->update();
}

// The validator gets the dataset row, the column and the value by reference, so it may change the
// value before it is written.
void DataGrid::setCellValidator(std::function<bool(int, const GridColumn &, QVariant &)> v) { m_validator = std::move(v); }

bool DataGrid::setCellValue(int viewRow, const QString &field, const QVariant &value)
{
    const int row = rowAt(viewRow);
    const GridColumn *col = column(field);
    if (row < 0 || !col || !m_ds) return false;
    QVariant v = value;
    // A false answer refuses the edit and nothing is written.
    if (m_validator && !m_validator(row, *col, v)) return false;
    m_ds->writeField(row, col->field, v);
    // Reported with the dataset row after the dataset holds the new value.
    emit cellEdited(row, col->field);
    return true;
}

QMenu *DataGrid::popupMenu()
{
    // Created on first request; with no menu the context-menu handler shows nothing.
    if (!m_menu) m_menu = new QMenu(this);
    return m_menu;
}

// ---------------------------------------------------------------- layout

void DataGrid::captureDesign()
{
    // Taken once only, before the first layout load or save, so every later load starts from the
    // columns the code set up.
    if (m_design.taken) return;
    m_design.taken = true;
    m_design.cols = m_cols;
    m_design.autoWidth = m_autoWidth;
    m_design.order.clear();
    for (const GridColumn &c : m_cols) m_design.order << c.field;
}

void DataGrid::restoreDesignLayout()
{
    if (!m_design.taken) return;
    QHeaderView *h = m_table->horizontalHeader();
    // Undo moves first, then drop columns a layout file added.
    for (int i = 0; i < m_cols.size(); ++i) h->moveSection(h->visualIndex(i), i);
    // Replacing the columns with the design drops any added from a layout file and all kept
    // widths.
    m_cols = m_design.cols;
    m_autoWidth = m_design.autoWidth;
    columnsChanged();
}

void DataGrid::saveLayout(const QString &path)
{
    captureDesign();
    // Any missing folders are created; if the folder still does not exist, the save stops with an
    // error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw std::runtime_error(("cannot create folder " + QFileInfo(path).absolutePath()).toStdString());
    // Removing the old file first keeps groups of columns no longer present from lingering.
    QFile::remove(path);
    QSettings ini(path, QSettings::IniFormat);
    QHeaderView *h = m_table->horizontalHeader();
    ini.beginGroup(QStringLiteral("Grid"));
    ini.setValue(QStringLiteral("Version"), 1);
    ini.setValue(QStringLiteral("ColumnCount"), int(m_cols.size()));
    ini.setValue(QStringLiteral("AutoWidth"), m_autoWidth);
    ini.endGroup();
    // Groups are numbered by screen position, so Column0 is the leftmost column.
    for (int v = 0; v < h->count(); ++v) {
        const int i = h->logicalIndex(v);
        if (i < 0 || i >= m_cols.size()) continue;
        const GridColumn &c = m_cols[i];
        ini.beginGroup(QStringLiteral("Column%1").arg(v));
        ini.setValue(QStringLiteral("Field"), c.field);
        ini.setValue(QStringLiteral("Caption"), c.caption);
        // The header's current width, or the stored width when the section has size 0.
        ini.setValue(QStringLiteral("Width"), h->sectionSize(i) > 0 ? h->sectionSize(i) : c.width);
        ini.setValue(QStringLiteral("Visible"), !h->isSectionHidden(i));
        ini.endGroup();
    }
    ini.sync();
    // Errors are only known after sync, and they are raised as exceptions.
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error(("cannot write " + path).toStdString());
}

bool DataGrid::loadLayout(const QString &path)
{
    captureDesign();
    // Without a file the grid returns to its design and reports false.
    if (!QFileInfo::exists(path)) {
        restoreDesignLayout();
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    // A missing count reads as 0, so no columns are read.
    const int n = ini.value(QStringLiteral("Grid/ColumnCount")).toInt();
    struct Stored {
        QString field, caption;
        int width;
        bool visible;
    };
    QVector<Stored> stored;
    for (int v = 0; v < n; ++v) {
        ini.beginGroup(QStringLiteral("Column%1").arg(v));
        Stored s{ini.value(QStringLiteral("Field")).toString(), ini.value(QStringLiteral("Caption")).toString(),
                 ini.value(QStringLiteral("Width"), 80).toInt(), ini.value(QStringLiteral("Visible"), true).toBool()};
        ini.endGroup();
        // Entries with no field name are skipped.
        if (!s.field.isEmpty()) stored << s;
    }
    // Start from the design, then apply the file.
    QHeaderView *h = m_table->horizontalHeader();
    // Moves are undone before the columns are replaced, because they are indexed by logical
    // position.
    for (int i = 0; i < m_cols.size(); ++i) h->moveSection(h->visualIndex(i), i);
    m_cols = m_design.cols;
    for (const Stored &s : stored) {
        // A stored field that no design column has is appended as a layout-only column; if the
        // dataset lacks that field too, its cells stay empty.
        GridColumn *c = column(s.field);
        if (!c) {
            GridColumn nc;
            nc.field = s.field;
            nc.caption = s.caption;
            nc.fromLayout = true;
            m_cols.push_back(nc);
            c = &m_cols.last();
        }
        c->width = s.width;
        c->widthKept = true;
        c->visible = s.visible;
    }
    // A loaded layout always turns automatic width off, so the stored widths hold.
    m_autoWidth = false;
    columnsChanged();
    // Screen order as stored.
    int to = 0;
    // Stored columns are moved to the front in stored order, and the others follow in their own
    // order. For example, stored C, A over columns A, B, C gives C, A, B.
    for (const Stored &s : stored) {
        for (int i = 0; i < m_cols.size(); ++i)
            if (m_cols[i].field.compare(s.field, Qt::CaseInsensitive) == 0) {
                h->moveSection(h->visualIndex(i), to++);
                break;
            }
    }
    m_footer->update();
    return true;
}

// ---------------------------------------------------------------- export

Workbook::ExportGrid DataGrid::exportGrid() const
{
    // One export column per shown column, in screen order, with logical remembering each one's
    // grid column.
    Workbook::ExportGrid g;
    QVector<int> logical;
    QHeaderView *h = m_table->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int i = h->logicalIndex(v);
        if (i < 0 || i >= m_cols.size() || h->isSectionHidden(i)) continue;
        const GridColumn &c = m_cols[i];
        Workbook::ExportColumn e;
        e.caption = c.caption;
        // Check columns go out as booleans. Numeric columns, and computed fields holding only
        // numbers, go out as numbers with decimals and thousands read from the display picture;
        // the rest keep the default kind and export their display text.
        if (c.check) {
            e.kind = Workbook::ExportColumn::Kind::Boolean;
        } else if (isNumericColumn(i) || holdsOnlyNumbers(m_ds, fieldIndex(i))) {
            e.kind = Workbook::ExportColumn::Kind::Number;
            pictureDigits(c.displayFormat, &e.decimals, &e.thousands);
        }
        e.alignment = c.align ? c.align : (e.kind == Workbook::ExportColumn::Kind::Number ? Qt::AlignRight : Qt::AlignLeft);
        e.footer = m_footerTexts.value(c.field);
        e.width = (h->sectionSize(i) > 0 ? h->sectionSize(i) : c.width) / 7.0;
        g.columns << e;
        logical << i;
    }
    g.rowCount = rowCount();
    // The lambda captures copies of the column kinds and indexes but also this, so it reads the
    // grid's rows each time it is called and needs the grid to still exist.
    const QVector<Workbook::ExportColumn> cols = g.columns;
    g.value = [this, logical, cols](int row, int col) -> QVariant {
        const int r = rowAt(row);
        const int f = fieldIndex(logical[col]);
        if (r < 0 || f < 0) return {};
        switch (cols[col].kind) {
        case Workbook::ExportColumn::Kind::Number: {
            const QVariant v = m_ds->valueAt(r, f);
            // Numbers go out raw rather than formatted, and nulls as empty cells.
            return v.isNull() ? QVariant() : QVariant(m_ds->numAt(r, f));
        }
        // Any non-zero value is true.
        case Workbook::ExportColumn::Kind::Boolean: return m_ds->numAt(r, f) != 0;
        default: return displayText(r, logical[col]);
        }
    };
    return g;
}

void DataGrid::exportTo(const QString &path) const
{
    // Beside exportGrid's columns, in its order: the bands, and each summary
    // as its figure in the footer's format.
    QVector<Workbook::ColumnExtras> extras;
    QHeaderView *h = m_table->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int i = h->logicalIndex(v);
        if (i < 0 || i >= m_cols.size() || h->isSectionHidden(i)) continue;
        const GridColumn &c = m_cols[i];
        Workbook::ColumnExtras x;
        x.band = c.band;
        // A summary whose picture shows no digit is a caption ("记录数",
        // "商品合计:"): its text goes out, never the bare count behind it.
        if (const auto f = m_footerValues.constFind(c.field); f != m_footerValues.constEnd() && footerShowsFigure(c)) {
            x.footerValue = *f;
            x.footerPrefix = c.footerPrefix;
            pictureDigits(footerPicture(c), &x.footerDecimals, &x.footerThousands);
        }
        // Added for each column exportGrid keeps, by the same tests, so each entry lines up with
        // its export column. Without a figure to show, the footer fields stay at their defaults.
        extras << x;
    }
    // Writes the workbook from the grid's columns, rows and extras.
    Workbook::exportGrid(path, exportGrid(), extras);
}
