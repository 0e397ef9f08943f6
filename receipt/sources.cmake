target_sources(tobaro_core PRIVATE
  receipt/AmountText.cpp receipt/AmountText.h
  receipt/ReceiptChain.cpp receipt/ReceiptChain.h
  receipt/ReceiptDate.cpp receipt/ReceiptDate.h
  receipt/ReceiptHandlers.cpp receipt/ReceiptHandlers.h
  receipt/ReceiptNotes.cpp receipt/ReceiptNotes.h
  receipt/RegistrationNumber.cpp receipt/RegistrationNumber.h
  receipt/SimplifiedInvoice.cpp receipt/SimplifiedInvoice.h
  receipt/SizeFields.cpp receipt/SizeFields.h
  receipt/StampDuty.cpp receipt/StampDuty.h
  receipt/Tax.cpp receipt/Tax.h
  receipt/TaxHandlers.cpp receipt/TaxHandlers.h
)
