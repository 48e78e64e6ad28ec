#pragma once
// Registers the purchase forms with the form registry.
void registerPurchaseForms();
