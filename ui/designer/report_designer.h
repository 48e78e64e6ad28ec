#pragma once
// The report designer: one window in which the operator lays out a template
// file of the report folder: the page, the bands and their objects on a
// canvas, the properties of what is selected, the template's own variables,
// and the variables and fields the program fills in, dragged onto a band.
// Every edit can be undone; the preview lays the template out as printing
// does; saving replaces the file whole.
//
//   designReport(exeDir() + "report/cgjh.fr3", parent);
//
// Every form that offers a design command opens it through designReport().
#include "printing/template_info.h"
#include "ui/form.h"

#include <optional>

class DesignCanvas;
class DesignModel;
class QAction;
class QLabel;
class QScrollArea;
class QTableWidget;
class QTreeWidget;
class QUndoStack;

class ReportDesigner : public HvForm {
    Q_OBJECT
public:
    // Opens the template at path; a missing file starts on builtIn when one is
    // given (saved under the path's name). A file that cannot be read raises
    // ReportError (the reader's message naming the file and line).
    explicit ReportDesigner(const QString &path, const std::optional<ReportTemplate> &builtIn = std::nullopt,
                            QWidget *parent = nullptr);
    ~ReportDesigner() override;

    DesignModel *model() const { return m_model; }
    DesignCanvas *canvas() const { return m_canvas; }
    QString path() const { return m_path; }
    // Writes the template; false (after telling why) when it could not be written.
    bool save();
    void preview();
    // The description shown in the field list (the program's and the template's own).
    const TemplateInfo &info() const { return m_info; }

    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

protected:
    void done(int r) override;

private:
    void buildToolBar(QWidget *bar);
    void refreshProps();
    void refreshVariables();
    void refreshFields();
    void propEdited(int row);
    void variableEdited(int row, int column);
    void showRefusal(const QString &text);
    void commitTyping();
    void copy();
    void pasteClip();
    void updateTitle();
    bool canvasHasFocus() const;

    QString m_path;
    QString m_file;
    DesignModel *m_model;
    DesignCanvas *m_canvas;
    QScrollArea *m_scroll;
    QTableWidget *m_props;
    QTableWidget *m_vars;
    QTreeWidget *m_fields;
    QLabel *m_propTitle;
    TemplateInfo m_info;
    bool m_filling = false;
    bool m_editing = false;
    QByteArray m_clip; // when the system clipboard is not there
    QByteArray m_onDisk; // the file as opened or last saved here (empty: there was none)
};

// Opens the designer modally on a template file (see ReportDesigner). A file
// that cannot be opened shows the report layer's message and opens nothing;
// returns whether the designer was shown.
bool designReport(const QString &path, QWidget *parent = nullptr,
                  const std::optional<ReportTemplate> &builtIn = std::nullopt);
