#pragma once
// What the program puts into each template file when it prints it: the
// variables it sets and the datasets it exposes with their fields. The code
// that prints a template registers a description of it; the designer lists
// these so that the operator can drop them onto a band, and previews a
// template with the data printing would give it.
//
// A description is found by running the printing routine itself on no
// document (the variable routine and the line select with no rows) inside a
// transaction that is rolled back, so nothing is kept in a list by hand and
// nothing is written.
#include "printing/report.h"

#include <QString>
#include <QStringList>
#include <functional>

struct TemplateDataset {
    QString name;
    QStringList fields;
};

struct TemplateInfo {
    QStringList variables;           // set by the program
    QList<TemplateDataset> datasets; // exposed by the program, with their fields
    // Document templates: the kind of the variable routine ("cgjh") and the
    // number prefix of the documents printed with it ("CJ").
    QString docKind;
    QString docPrefix;
    bool isEmpty() const { return variables.isEmpty() && datasets.isEmpty() && docKind.isEmpty(); }
    // Adds what another description has and this one lacks.
    void merge(const TemplateInfo &other);
};

using TemplateDescriber = std::function<TemplateInfo()>;

// Registers (or replaces) the description of a template file ("cgjh.fr3";
// names ignore ASCII case). The describer runs when a description is asked
// for, on the account set open then.
void registerTemplateInfo(const QString &file, TemplateDescriber describe);
// The description of a template file; empty for a file nobody registered.
// The templates of stored documents are described from the document kinds
// registry: a kind's template and its variants with one digit ("cgjh.fr3",
// "cgjh2.fr3"). Failures of the describer (no account set open) give an
// empty description.
TemplateInfo templateInfo(const QString &file);
bool hasTemplateInfo(const QString &file);

// Describes a routine that prints: runs it on a report with no document
// inside a rolled-back transaction, with every preview and printout caught,
// and reports the variables it set and the datasets (of the given names and
// those the template uses) with their fields.
TemplateInfo describePrintRoutine(const std::function<void(Report &)> &print, const QStringList &datasetNames);
// A stored document's printout: the variables of printDocVars for the kind
// and the fields of the line select of the prefix, with no rows.
TemplateInfo describeDocTemplate(const QString &kind, const QString &prefix);

// The variables and dataset fields a template itself uses in its texts and bands.
TemplateInfo templateUses(const ReportTemplate &t);

// Lays a template out as printing would for a preview in the designer: a
// document template with the latest stored document of its kind when there
// is one (writing nothing, not even the print log), any other with its
// default variables and no rows. The report gets the template first.
PreparedReport prepareTemplatePreview(Report &rep, const ReportTemplate &t, const QString &file);
// The number of the latest stored document of a prefix, "" when none.
QString latestDocument(const QString &prefix);
