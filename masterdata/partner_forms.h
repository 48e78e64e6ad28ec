#pragma once
// Registers the customer and supplier forms (called by registerMasterdataForms).
void registerPartnerForms();
