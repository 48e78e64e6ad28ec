#pragma once
// Registers the requisition and production forms with the form registry (ui/form_registry.h).
void registerProductionForms();
