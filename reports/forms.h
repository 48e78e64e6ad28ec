#pragma once
// Registers the report and statistics forms with the form registry (ui/form_registry.h).
void registerReportsForms();
