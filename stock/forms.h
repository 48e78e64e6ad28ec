#pragma once
// Registers the stock query and stock tool forms with the form registry (ui/form_registry.h).
void registerStockForms();
