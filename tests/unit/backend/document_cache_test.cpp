/*
 * Checks that a cache of document lists keeps its byte count within a fixed bound, whether entries
 * are added, replaced, forgotten or too large to hold. Entries are keyed by database, collection
 * and owner, and each put passes the generation read just before it.
 */
#include "backend/document_cache.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

DocumentRun Documents(std::size_t count, std::size_t text_bytes) {
  DocumentRun documents;
  for (std::size_t i = 0; i < count; ++i) {
    documents.documents.push_back({static_cast<std::int64_t>(i + 1), "USERDETAILS", "UserName",
                                   "captain", std::string(text_bytes, 'x'), 0, 0});
  }
  return documents;
}

TEST(BackendDocumentCacheTest, HeldBytesStayWithinTheBoundWhateverTheDocumentsWeigh) {
  constexpr std::size_t kBound = 1 << 20;
  DocumentCache cache(kBound);
  // Twenty documents of 6 KB for each of many owners: far more than the bound in all.
  for (int owner = 0; owner < 200; ++owner) {
    // Each entry carries 120,000 bytes of text, so at most 8 fit into the 1,048,576 allowed and
    // older ones have to go long before owner 200.
    cache.Put(cache.Generation(), "USERDETAILS", "UserName", "p" + std::to_string(owner),
              Documents(20, 6'000));
    EXPECT_LE(cache.Bytes(), kBound);
  }
  // Small entries are kept and counted.
  DocumentCache small(kBound);
  small.Put(small.Generation(), "USERDETAILS", "UserName", "anna", Documents(1, 30));
  // More than the 30 bytes of text are counted, so the bound covers overhead too.
  EXPECT_GT(small.Bytes(), 30u);
  ASSERT_TRUE(small.Get("USERDETAILS", "UserName", {"anna"})[0].has_value());
  small.Forget("USERDETAILS", "UserName", "anna");
  EXPECT_EQ(small.Bytes(), 0u);
}

TEST(BackendDocumentCacheTest, AnEntryLargerThanTheBoundIsNotKept) {
  DocumentCache cache(100'000);
  cache.Put(cache.Generation(), "USERDETAILS", "UserName", "anna", Documents(1, 30));
  cache.Put(cache.Generation(), "USERDETAILS", "UserName", "boris", Documents(2, 60'000));
  std::vector<std::optional<DocumentRun>> found =
      cache.Get("USERDETAILS", "UserName", {"anna", "boris"});
  // Two texts of 60,000 bytes exceed the bound of 100,000; refusing them must not push out the
  // small entry already held.
  EXPECT_TRUE(found[0].has_value());
  EXPECT_FALSE(found[1].has_value());
  // A replaced entry no longer counts.
  std::size_t one = cache.Bytes();
  cache.Put(cache.Generation(), "USERDETAILS", "UserName", "anna", Documents(1, 30));
  EXPECT_EQ(cache.Bytes(), one);
}

}  // namespace
}  // namespace bs::backend
