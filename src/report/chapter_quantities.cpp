// The quantities chapter (数量表): concrete volume and bar mass per block,
// per block kind and for the facility by bar size, every number from the
// quantities record of the run (checks/quantities).
#include <string>

#include "core/number.h"
#include "draw/report_text.h"
#include "inputs/structure_model.h"
#include "report/chapters.h"

namespace vaultra {

namespace {

const char* KindName(int kind) {
  switch (kind) {
    case kBlockLeftEnd:
      return "端部ブロック(左)";
    case kBlockIntermediate:
      return "中間ブロック";
    case kBlockRightEnd:
      return "端部ブロック(右)";
    case kBlockSlab:
      return "頂版スラブ";
    case kBlockCastInPlace:
      return "底版現場打ち部";
    default:
      return "";
  }
}

}  // namespace

void PrintQuantitiesChapter(ReportContext& ctx) {
  const Quantities* q = ctx.src.quantities;
  if (!q || q->blocks.empty()) return;
  PrintEngine& pe = ctx.pe;
  ctx.NewPage();
  double y = ctx.Block(0, "数量表");

  y = ctx.Block(y, "数量表 ブロック毎", 1, static_cast<int>(q->blocks.size()));
  for (const BlockQuantity& b : q->blocks) {
    FillNextText(pe, KindName(b.kind));
    FillNext(pe, b.area_m2);
    FillNext(pe, b.length_m);
    FillNext(pe, b.concrete_m3);
    FillNext(pe, b.steel_kg);
  }
  FillNext(pe, q->concrete_m3);
  FillNext(pe, q->steel_kg);

  y = ctx.Block(y, "数量表 種別毎", 1, static_cast<int>(q->by_kind.size()));
  for (const auto& [kind, b] : q->by_kind) {
    FillNextText(pe, KindName(kind));
    FillNext(pe, b.concrete_m3);
    FillNext(pe, b.steel_kg);
  }
  FillNext(pe, q->facility.concrete_m3);
  FillNext(pe, q->facility.steel_kg);

  if (q->facility.bars.empty()) return;
  ctx.Block(y, "数量表 鉄筋径別", 1, static_cast<int>(q->facility.bars.size()));
  for (const auto& [d, bar] : q->facility.bars) {
    FillNextText(pe, Format("D%d", d));
    FillNext(pe, bar.length_m);
    FillNext(pe, bar.mass_kg);
  }
  FillNext(pe, q->facility.steel_kg);
}

}  // namespace vaultra
