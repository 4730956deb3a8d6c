// The main window's page table: the twelve pages in button order, their
// captions and forms, and the page classes the page switch reads.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "app/document/project_state.h"

namespace vaultra {

// The twelve buttons of the left panel, in page order (1-based).
enum class Page : int {
  kModel = 1,         // Pg11MDL
  kGround = 2,        // Pg12JBN
  kDimensions = 3,    // Pg13SiZ
  kPoints = 4,        // Pg14POS
  kLoads = 5,         // Pg15KAJ
  kMaterial = 6,      // Pg16KYD
  kConditions = 7,    // Pg20vO1
  kResultFiles = 8,   // Pg30F32
  kMemberForce = 9,   // Pg31DAN
  kRcCheck = 10,      // Pg32OR1
  kOtherChecks = 11,  // Pg33OR2
  kPreview = 12,      // Pg34PrV, never the current page
};
constexpr int kPageCount = 12;
constexpr int kSwitchedPages = 11;  // pages 1..11 are switched by PageSelectClick

struct PageInfo {
  Page page;
  const char* button;   // "Pg11MDL"
  const char* caption;  // "モデル入力"
  const char* form;     // "TFm11MDL", empty for the preview
};

const std::array<PageInfo, kPageCount>& PageTable();
// The form of an input page or of the other-checks page; nullopt for pages
// that are not shown as a form.
std::optional<FormId> FormOfPage(Page page);
const PageInfo& InfoOf(Page page);

// The page class of a button: its third character as a digit, and 7
// (1 input, 2 condition files, 3 result).
int PageClassOf(std::string_view button);
int PageClassOf(Page page);

}  // namespace vaultra
