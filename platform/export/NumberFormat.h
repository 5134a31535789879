#pragma once
// The original platform's display patterns in the spreadsheet's number-format language. Both
// formats (XLSX and XLS) share that language: ',' groups thousands and '.' marks the decimals in the
// file whatever the reader's locale, literal text is quoted, ';' separates the positive, negative and
// zero sections.

#include <string>
#include <string_view>

namespace xport {

// "##,###,##0.00" -> "#,##0.00"; "Total:,0" -> "\"Total:\"#,##0"; "" -> "General".
std::string SheetNumberFormat(std::string_view pattern);
// "dd/mm/yyyy hh:nn:ss" -> "dd/mm/yyyy hh:mm:ss"; 'c', 'ddddd', 't' and 'tt' expand through the
// module's format settings; "" -> "General".
std::string SheetDateFormat(std::string_view pattern);

}  // namespace xport
