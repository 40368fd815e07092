// The link of a mutant compared with the link of its undamaged image, site
// by site. A damaged import block can lose records, merge chains or send
// them elsewhere without the format showing anything: the code then runs
// with holes or wrong targets, and what it does with them is the
// application's business. A record the linker refused is different: its
// sites get a safe stand-in (an empty string, a routine that raises), so
// they do not count as a difference.
#pragma once
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/image/ImageLinker.h"

struct SiteEvent {
  uint8_t opcode;
  // As the linker tells it; "refused" for a refused record, followed by the
  // form of its stand-in where it has one ("refused relative").
  std::string target;
  bool operator==(const SiteEvent& o) const { return opcode == o.opcode && target == o.target; }
};
// Every site the linker wrote, with what it wrote there, in link order.
typedef std::map<uint32_t, std::vector<SiteEvent>> SiteLinks;

// Collects the events of one link.
class SiteLinkRecorder : public LinkWatcher {
 public:
  void Patched(uint32_t site, uint8_t opcode, const std::string& target) override {
    links[site].push_back({opcode, target});
  }
  void Refused(uint32_t site, uint8_t opcode, const char* form) override {
    links[site].push_back({opcode, *form ? std::string("refused ") + form : "refused"});
  }
  void Finished() override {}

  SiteLinks links;
};

// True when the mutant's link differs from the seed's at a site whose
// record the mutant's linker did not refuse; *where names the first such
// site and what each link put there.
bool LinkDiffers(const SiteLinks& seed, const SiteLinks& mutant, std::string* where);

// One line per event: site, opcode, target.
bool WriteSiteLinks(const SiteLinks& links, const std::string& path);
bool ReadSiteLinks(const std::string& path, SiteLinks* links);
