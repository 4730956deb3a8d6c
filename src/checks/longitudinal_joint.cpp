/*
 * Checks the longitudinal joints: for three combinations it pairs top and bottom members of the
 * longitudinal frame, sums their middle axial forces, and records the extreme sums. The levels 1
 * and 2 tension is then compared with the capacity of the PC bars and distribution bars, and the
 * joint opening it causes is compared with the allowable opening. Pairs walk the top members
 * forward from first_top + 1 while the bottom members walk backward from last_bottom − 1.
 * Combinations at index 1 and 2 serve as levels 1 and 2.
 */
#include "checks/longitudinal_joint.h"

#include <algorithm>
#include <cmath>

#include "core/number.h"

namespace vaultra {

namespace {
// Axial force at the middle output point of member m in case D (0 outside
// the record).
double MiddleAxial(const AnalysisResults& r, int D, int m) {
  // A missing member or case contributes 0 to the pair sum.
  if (!r.HasMember(m) || !r.HasCase(D)) return 0;
  const int n = r.members[static_cast<std::size_t>(m)].count;
  // The middle point is n / 2 + 1, so n = 11 or n = 10 both give point 6.
  const int k = n / 2 + 1;
  if (k < 1 || k > kResultMaxPoints + 1) return 0;
  return r.At(D, m).points[static_cast<std::size_t>(k)][kCompN];
}
}  // namespace

LongitudinalJointResult CheckLongitudinalJoints(const LongitudinalJointInput& in) {
  LongitudinalJointResult out;
  if (!in.longitudinal_analysis_on || in.results == nullptr) {
    // The longitudinal results would be those of an earlier run.
    out.skipped = true;
    out.message = "縦方向の照査を行わない設定のため、縦方向接合部の照査は行いません.";
    return out;
  }
  const AnalysisResults& r = *in.results;
  for (int d = 0; d < 3; ++d) {
    // The three check combinations follow the last load case.
    const int D = r.max_load_case + d + 1;
    JointForceRecord& f = out.forces[static_cast<std::size_t>(d)];
    auto& pairs = out.pairs[static_cast<std::size_t>(d)];
    // tens and comp start at 0, so a record is set only by a positive or a negative sum. largest
    // starts at −1e9, so the first pair always sets it.
    double tens = 0, comp = 0, mag = 0, largest = -1e9;
    int g = 1;
    // Stops when t reaches last_top or after 51 pairs. The bounds do not depend on d, so
    // pair_count is the same for all three combinations.
    for (int t = in.first_top + 1, b = in.last_bottom - 1; t < in.last_top && g <= kMaxJointPairs;
         ++t, --b, ++g) {
      const double Nt = MiddleAxial(r, D, t), Nb = MiddleAxial(r, D, b), v = Nt + Nb;
      pairs.push_back({t, b, Nt, Nb, v});
      out.pair_count = g;
      const JointForceEntry e{t, Nt, b, Nb, v};
      if (v > tens) {
        tens = v;
        f.tension = e;
      }
      if (v < comp) {
        comp = v;
        f.compression = e;
      }
      if (std::fabs(v) > mag) {
        mag = std::fabs(v);
        f.magnitude = e;
      }
      if (v > largest) {
        largest = v;
        f.largest = e;
      }
    }
  }
  for (int d = 0; d < 3; ++d) {
    double best = -1e9;
    int idx = 0;
    const auto& pairs = out.pairs[static_cast<std::size_t>(d)];
    // A strict comparison keeps the first pair on ties. idx stays 0 when there are no pairs, and
    // the sum is then reported as 0.
    for (int g = 1; g <= static_cast<int>(pairs.size()); ++g)
      if (pairs[static_cast<std::size_t>(g - 1)].v > best) {
        best = pairs[static_cast<std::size_t>(g - 1)].v;
        idx = g;
      }
    out.largest_sum[static_cast<std::size_t>(d)] = idx ? best : 0;
    out.largest_index[static_cast<std::size_t>(d)] = idx;
  }
  const JointForceRecord &l1 = out.forces[1], &l2 = out.forces[2];
  // N_plus is at least 0 and N_minus at most 0 across both levels. N_a takes level 1 when the
  // magnitudes tie.
  out.N_plus = std::max({0.0, l1.tension.v, l2.tension.v});
  out.N_minus = std::min({0.0, l1.compression.v, l2.compression.v});
  out.N_a = std::fabs(l2.magnitude.v) > std::fabs(l1.magnitude.v) ? l2.magnitude.v : l1.magnitude.v;

  out.Ap = in.Ap, out.Ppy = in.Ppy, out.np = in.np;
  // Wl is floored at 0.001 so the capacity division cannot divide by zero.
  out.fyd = in.fyd, out.ns = in.ns, out.As = in.As, out.Wl = std::max(in.Wl, 0.001);
  out.Pcap = (in.Ap * in.Ppy * in.np + in.fyd * in.ns * in.As) / out.Wl;
  // With L = 2.0 this gives ℓ = 2000 mm.
  out.ell = RoundTo1(in.L) * 1000;
  // The floor keeps the opening finite when no bar areas are given.
  const double stiff = std::max((in.Ap * in.np + in.As * in.ns) * in.Es, 0.001);
  out.stiffness = stiff;
  const double Ua[2] = {in.Ua1, in.Ua2};
  for (int lv = 0; lv < 2; ++lv) {
    const double tension = out.forces[static_cast<std::size_t>(lv + 1)].tension.v;
    // Tension in kN is turned into N before the strict comparison. A level with no tensile pair
    // has tension 0 and passes whenever Pcap is positive.
    out.capacity_ok[static_cast<std::size_t>(lv)] = tension * 1000 < out.Pcap;
    // With 100 kN, ℓ 2000, Wl 1 and stiffness 8e7, δ = 1e5 × 2000 × 1 / 8e7 = 2.5 mm.
    out.delta[static_cast<std::size_t>(lv)] = tension * 1000 * out.ell * in.Wl / stiff;
    out.opening_ok[static_cast<std::size_t>(lv)] = out.delta[static_cast<std::size_t>(lv)] < Ua[lv];
  }
  return out;
}

}  // namespace vaultra
