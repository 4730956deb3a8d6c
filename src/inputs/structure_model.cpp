/*
 * Resets a structure model and appends members to its 1-based member table.
 */
#include "inputs/structure_model.h"

namespace vaultra {

// Assigning a fresh model restores the full-size vectors with zeroed records, not only the counts.
void ClearStructureModel(StructureModel& model) {
  model = StructureModel{};
}

int AppendMember(StructureModel& model, int block, MemberType type, int node_i, int node_j) {
  // A node number of 0 means no node, and a full table stays unchanged.
  if (node_i == 0 || node_j == 0 || model.member_count >= kMaxMembers) return 0;
  // The pre-increment numbers members from 1, since slot 0 is unused.
  const int k = ++model.member_count;
  ModelMember& mb = model.Member(k);
  // Clears the slot first, so no field of an earlier member stored there survives.
  mb = ModelMember{};
  mb.number = k;
  mb.block = block;
  mb.type = type;
  mb.node_i = node_i;
  mb.node_j = node_j;
  return k;
}

}  // namespace vaultra
