#include "LinkComparison.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

bool IsRefusal(const SiteEvent& e) { return e.target.compare(0, 7, "refused") == 0; }

std::string Describe(const std::vector<SiteEvent>& events) {
  if (events.empty()) return "nothing";
  std::string text;
  for (const SiteEvent& e : events) {
    if (!text.empty()) text += ", then ";
    text += IsRefusal(e) ? e.target + " (opcode " + std::to_string(e.opcode) + ")" : e.target;
  }
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The mutant's linker refused every record at the site, and the seed's
// records there were of the same kinds, written in the same form: the site
// holds the stand-in for what it is. (A stand-in written absolute where the
// undamaged image's site took a relative target, or the other way round, is
// a wrong target like any other.)
bool RefusedAlike(const std::vector<SiteEvent>& seed, const std::vector<SiteEvent>& mutant) {
  if (mutant.empty() || mutant.size() != seed.size()) return false;
  for (size_t i = 0; i < mutant.size(); i++) {
    if (!IsRefusal(mutant[i]) || mutant[i].opcode != seed[i].opcode) return false;
    for (const char* form : {" relative", " absolute"})
      if (EndsWith(seed[i].target, form) && !EndsWith(mutant[i].target, form)) return false;
  }
  return true;
}

const std::vector<SiteEvent> kNothing;

const std::vector<SiteEvent>& At(const SiteLinks& links, uint32_t site) {
  auto it = links.find(site);
  return it == links.end() ? kNothing : it->second;
}

}  // namespace

bool LinkDiffers(const SiteLinks& seed, const SiteLinks& mutant, std::string* where) {
  std::map<uint32_t, bool> sites;
  for (const auto& s : seed) sites[s.first] = true;
  for (const auto& m : mutant) sites[m.first] = true;
  for (const auto& entry : sites) {
    const std::vector<SiteEvent>& s = At(seed, entry.first);
    const std::vector<SiteEvent>& m = At(mutant, entry.first);
    if (s == m || RefusedAlike(s, m)) continue;
    char site[16];
    snprintf(site, sizeof site, "0x%x", (unsigned)entry.first);
    *where = std::string("site ") + site + " got " + Describe(m) + " where the undamaged image's got " +
             Describe(s);
    return true;
  }
  return false;
}

bool WriteSiteLinks(const SiteLinks& links, const std::string& path) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return false;
  for (const auto& entry : links)
    for (const SiteEvent& e : entry.second)
      fprintf(f, "%u %u %s\n", (unsigned)entry.first, (unsigned)e.opcode, e.target.c_str());
  return fclose(f) == 0;
}

bool ReadSiteLinks(const std::string& path, SiteLinks* links) {
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return false;
  char line[1024];
  while (fgets(line, sizeof line, f)) {
    char* end = nullptr;
    unsigned long site = strtoul(line, &end, 10);
    unsigned long opcode = strtoul(end, &end, 10);
    if (*end == ' ') end++;
    std::string target = end;
    if (!target.empty() && target.back() == '\n') target.pop_back();
    (*links)[(uint32_t)site].push_back({(uint8_t)opcode, target});
  }
  fclose(f);
  return true;
}
