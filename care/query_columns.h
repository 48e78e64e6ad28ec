#pragma once
// Column tables of the record query grids.
class DataGrid;

struct CareColumn {
    const char *field, *caption;
    int width;
    bool visible = true;
    bool qty = false;   // two decimals, summed in the footer
    bool count = false; // "记录数：" and the row count in the footer
};

template <int N>
void addCareColumns(DataGrid *grid, const CareColumn (&cols)[N]);
void addCareColumns(DataGrid *grid, const CareColumn *cols, int n);
template <int N>
void addCareColumns(DataGrid *grid, const CareColumn (&cols)[N])
{
    addCareColumns(grid, cols, N);
}
