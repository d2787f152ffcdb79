#pragma once
// A plain-text table: a title, a header row, rows of cells, each column as wide as its widest
// cell; the first column to the left, the others to the right.

#include <string>
#include <vector>

namespace tolvandrick::bench {

class Table {
  public:
    Table(std::string title, std::vector<std::string> headers);
    void add(std::vector<std::string> cells);
    void print() const;
    bool empty() const { return rows_.empty(); }

  private:
    std::string title_;
    std::vector<std::vector<std::string>> rows_;  // the header first
};

}  // namespace tolvandrick::bench
